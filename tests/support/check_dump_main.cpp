// Prints the record of every check of the varied tables of seeds FIRST to
// LAST (of up to MOST airports each, 75 unless given), each after a line
// "seed N", every figure to DIGITS significant digits (17 unless given:
// to the last bit): two builds of the checks compare by the difference of
// their records.
//
//   zeb_check_dump FIRST LAST [MOST [DIGITS]]
#include "support/varied_tables.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: zeb_check_dump FIRST LAST [MOST [DIGITS]]\n");
        return 2;
    }
    const unsigned long long first = std::strtoull(argv[1], nullptr, 10);
    const unsigned long long last = std::strtoull(argv[2], nullptr, 10);
    const int most = argc >= 4 ? std::atoi(argv[3]) : zeb::airport_slots;
    const int digits = argc == 5 ? std::atoi(argv[4]) : 17;
    for (unsigned long long seed = first; seed <= last; ++seed)
        std::printf("seed %llu\n%s", seed, zeb::test::case_record(zeb::test::varied_table(seed, most), digits).c_str());
    return 0;
}

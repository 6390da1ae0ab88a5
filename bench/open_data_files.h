#pragma once
// Open airport data at its published size (about 80,000 airports and
// 47,000 runways, made up here, with the published share of names outside
// ASCII), written in the publisher's layout for the benchmarks.

#include <filesystem>
#include <fstream>
#include <string>

namespace zeb::bench {

inline void write_open_data(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream airports(folder / "airports.csv", std::ios::binary);
    airports << "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\",\"continent\","
                "\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"icao_code\",\"iata_code\","
                "\"gps_code\",\"local_code\",\"home_link\",\"wikipedia_link\",\"keywords\"\n";
    std::ofstream runways(folder / "runways.csv", std::ios::binary);
    runways << "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\",\"closed\","
               "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
               "\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_ft\","
               "\"he_heading_degT\",\"he_displaced_threshold_ft\"\n";
    std::ofstream frequencies(folder / "airport-frequencies.csv", std::ios::binary);
    frequencies << "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n";
    for (int i = 0; i < 80000; ++i) {
        const std::string ident = "X" + std::to_string(10000 + i);  // six characters: an ICAO ID
        // About one field in seven is not ASCII, as in the published files.
        static const char* const accents[] = {"", "", "", "\xC5\x81\xC3\xB3" "d\xC5\xBA ", "", "Z\xC3\xBCrich ", "",
                                              "\xE6\x9D\xB1\xE4\xBA\xAC "};
        airports << i << ",\"" << ident << "\",\"small_airport\",\"" << accents[i % 8] << "Airfield number " << i
                 << " of the plain\","
                 << 40 + (i % 1000) * 0.001 << "," << -75 + (i % 777) * 0.001 << ",\"" << i % 3000
                 << "\",\"NA\",\"US\",\"US-PA\",\"Township " << i % 5000 << "\",\"no\",\"\",\"\",\"" << ident
                 << "\",\"\",\"\",\"https://en.wikipedia.org/wiki/Airfield_" << i << "\",\"\"\n";
        if (i % 17 < 10) {
            runways << i << "," << i << ",\"" << ident << "\",\"3000\",\"75\",\"ASP\",\"1\",\"0\",\"09\",\"40.5\","
                    << "\"-75.5\",\"300\",\"90\",\"\",\"27\",\"40.5\",\"-75.49\",\"300\",\"270\",\"\"\n";
        }
        if (i % 3 == 0)
            frequencies << i << "," << i << ",\"" << ident << "\",\"ATIS\",\"ATIS\",\"127.85\"\n";
    }
    std::ofstream(folder / "countries.csv", std::ios::binary)
        << "\"id\",\"code\",\"name\",\"continent\",\"wikipedia_link\",\"keywords\"\n1,\"US\",\"United States\",\"NA\",\"\",\"\"\n";
    std::ofstream(folder / "regions.csv", std::ios::binary)
        << "\"id\",\"code\",\"local_code\",\"name\",\"continent\",\"iso_country\",\"wikipedia_link\",\"keywords\"\n"
           "1,\"US-PA\",\"PA\",\"Pennsylvania\",\"NA\",\"US\",\"\",\"\"\n";
}

}  // namespace zeb::bench

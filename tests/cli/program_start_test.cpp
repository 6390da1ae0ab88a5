// zebrune-cli and scasm, which every save starts one after the other,
// carry what they use inside them: the system maps and binds no shared
// library for them but the C library's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <elf.h>
#endif

namespace zeb {
namespace {

#ifdef __linux__

// A 64-bit ELF file read in the places the dynamic section names.
class elf_file {
public:
    explicit elf_file(const std::string& path) : in_(path, std::ios::binary) { read_at(0, header_); }

    bool is_elf64() const
    {
        return in_.good() && header_.e_ident[EI_MAG0] == ELFMAG0 && header_.e_ident[EI_MAG1] == ELFMAG1
            && header_.e_ident[EI_MAG2] == ELFMAG2 && header_.e_ident[EI_MAG3] == ELFMAG3
            && header_.e_ident[EI_CLASS] == ELFCLASS64;
    }

    // The names of the shared libraries the file needs (DT_NEEDED).
    std::vector<std::string> needed()
    {
        const std::vector<Elf64_Dyn> dynamic = dynamic_section();
        std::uint64_t strings = 0;
        for (const Elf64_Dyn& d : dynamic)
            if (d.d_tag == DT_STRTAB)
                strings = file_offset(d.d_un.d_ptr);
        std::vector<std::string> names;
        for (const Elf64_Dyn& d : dynamic)
            if (d.d_tag == DT_NEEDED)
                names.push_back(text_at(strings + d.d_un.d_val));
        return names;
    }

private:
    template <typename T>
    void read_at(std::uint64_t offset, T& value)
    {
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(&value), sizeof value);
    }

    std::vector<Elf64_Phdr> segments()
    {
        std::vector<Elf64_Phdr> all(header_.e_phnum);
        for (std::size_t i = 0; i < all.size(); ++i)
            read_at(header_.e_phoff + i * header_.e_phentsize, all[i]);
        return all;
    }

    std::vector<Elf64_Dyn> dynamic_section()
    {
        std::vector<Elf64_Dyn> entries;
        for (const Elf64_Phdr& p : segments()) {
            if (p.p_type != PT_DYNAMIC)
                continue;
            entries.resize(p.p_filesz / sizeof(Elf64_Dyn));
            for (std::size_t i = 0; i < entries.size(); ++i)
                read_at(p.p_offset + i * sizeof(Elf64_Dyn), entries[i]);
        }
        return entries;
    }

    // Where an address of the loaded program stands in the file.
    std::uint64_t file_offset(std::uint64_t address)
    {
        for (const Elf64_Phdr& p : segments())
            if (p.p_type == PT_LOAD && address >= p.p_vaddr && address < p.p_vaddr + p.p_filesz)
                return address - p.p_vaddr + p.p_offset;
        return 0;
    }

    std::string text_at(std::uint64_t offset)
    {
        in_.seekg(static_cast<std::streamoff>(offset));
        std::string text;
        std::getline(in_, text, '\0');
        return text;
    }

    std::ifstream in_;
    Elf64_Ehdr header_{};
};

// The C library, its mathematics and the dynamic loader come with every
// program of the system.
bool is_part_of_the_c_library(const std::string& name)
{
    return name == "libc.so.6" || name == "libm.so.6" || name.rfind("ld-linux", 0) == 0;
}

class program_start : public testing::TestWithParam<const char*> {};

TEST_P(program_start, needs_no_shared_library_beyond_the_c_library)
{
    if (!ZEB_SELF_CONTAINED_PROGRAMS)
        GTEST_SKIP() << "this build links the programs with the shared libraries (sanitizers)";
    elf_file program(GetParam());
    ASSERT_TRUE(program.is_elf64()) << GetParam();
    const std::vector<std::string> needed = program.needed();
    ASSERT_FALSE(needed.empty()) << GetParam() << " names no library at all";
    for (const std::string& name : needed)
        EXPECT_TRUE(is_part_of_the_c_library(name)) << GetParam() << " needs " << name;
}

INSTANTIATE_TEST_SUITE_P(save_programs, program_start, testing::Values(ZEB_CLI, ZEB_SCASM));

#endif

}  // namespace
}  // namespace zeb

/*
 * Reads the built module file and checks that its dynamic symbol table defines exactly three
 * expected names. The helper validates the ELF header, walks the section headers to each
 * SHT_DYNSYM section, reads names from that section's linked string table, keeps defined global,
 * weak or unique symbols, and sorts them.
 */
#include <elf.h>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Names the library defines in its dynamic symbol table (what a host's dlsym can find).
QStringList definedDynamicSymbols(const QByteArray& image) {
    QStringList names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.constData());
    // Returns an empty list unless the image is 64-bit ELF, so the equality check fails instead of
    // parsing foreign bytes.
    if (image.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr)) ||
        std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << "not a 64-bit ELF file";
        return names;
    }
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.constData() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) {
            continue;
        }
        const char* strings = image.constData() + sections[sections[i].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.constData() + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        // Entry 0 of an ELF symbol table is the reserved null symbol, so the scan starts at 1.
        for (size_t s = 1; s < count; ++s) {
            const unsigned char binding = ELF64_ST_BIND(symbols[s].st_info);
            // Undefined entries are imports, and local bindings are invisible to dlsym, so neither
            // counts as an export.
            if (symbols[s].st_shndx != SHN_UNDEF &&
                (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE)) {
                names.append(QString::fromLatin1(strings + symbols[s].st_name));
            }
        }
    }
    names.sort();
    return names;
}

TEST(ExportsTest, TheLibraryExportsExactlyItsThreeEntryPoints) {
    QFile library(QStringLiteral(QE_MODULE_PATH));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << QE_MODULE_PATH;
    EXPECT_EQ(definedDynamicSymbols(library.readAll()),
              (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_BloqueioProducao"),
                           QStringLiteral("LibExit")}));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

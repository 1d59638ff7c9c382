/*
 * Reads key=value version text from a named section of an ELF executable and answers version
 * queries from it. LerSecaoVersao checks the ELF identification bytes and picks the 32- or 64-bit
 * layout. secao then reads the section-name table and returns the bytes of the section named
 * TArquivoInfo::NomeSecao. TArquivoInfo parses those bytes lazily, on the first query, into
 * m_valores, which Values, TemVersao and Versao read. PossuiAtualizacao compares the parsed major
 * version with Programa->Versao.
 */
#include "shell/arquivoinfo.h"

#include "shell/programa.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace {

template <class T>
bool ler(QFile &f, qint64 pos, T &v)
{
    // True only when the seek succeeds and all sizeof v bytes arrive, so a short read at the end
    // of the file fails.
    return f.seek(pos) && f.read(reinterpret_cast<char *>(&v), sizeof v) == qint64(sizeof v);
}

template <class Ehdr, class Shdr>
std::optional<QByteArray> secao(QFile &f)
{
    Ehdr eh{};
    // Rejects a file whose section-header size does not match this class's struct, or that has no
    // sections, a name-table index out of range, or more than 4096 sections.
    if (!ler(f, 0, eh) || eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum
        || eh.e_shnum > 4096)
        return std::nullopt;
    Shdr nomes{};
    // The name table is read whole, and only when it is at most 1 MiB.
    if (!ler(f, qint64(eh.e_shoff) + qint64(eh.e_shstrndx) * qint64(sizeof(Shdr)), nomes) || nomes.sh_size > (1 << 20))
        return std::nullopt;
    if (!f.seek(qint64(nomes.sh_offset)))
        return std::nullopt;
    const QByteArray tabela = f.read(qint64(nomes.sh_size));
    if (tabela.size() != qsizetype(nomes.sh_size))
        return std::nullopt;
    for (int i = 0; i < eh.e_shnum; ++i) {
        Shdr sh{};
        if (!ler(f, qint64(eh.e_shoff) + qint64(i) * qint64(sizeof(Shdr)), sh))
            return std::nullopt;
        // Skips a name that starts outside the table or has no terminating zero inside it, so
        // strcmp never reads past the table.
        if (sh.sh_name >= quint64(tabela.size()))
            continue;
        const char *nome = tabela.constData() + sh.sh_name;
        if (strnlen(nome, size_t(tabela.size()) - sh.sh_name) == size_t(tabela.size()) - sh.sh_name)
            continue;
        // A SHT_NOBITS section has no bytes in the file, and a section over 64 KiB is passed over.
        // The first section that passes every check is returned.
        if (std::strcmp(nome, TArquivoInfo::NomeSecao) != 0 || sh.sh_type == SHT_NOBITS || sh.sh_size > 65536)
            continue;
        if (!f.seek(qint64(sh.sh_offset)))
            return std::nullopt;
        const QByteArray dados = f.read(qint64(sh.sh_size));
        if (dados.size() != qsizetype(sh.sh_size))
            return std::nullopt;
        return dados;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> LerSecaoVersao(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[EI_NIDENT] = {};
    // Only little-endian files are accepted, because the headers are read into the structs byte
    // for byte without swapping.
    if (f.read(reinterpret_cast<char *>(ident), EI_NIDENT) != EI_NIDENT || std::memcmp(ident, ELFMAG, SELFMAG) != 0
        || ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return secao<Elf64_Ehdr, Elf64_Shdr>(f);
    if (ident[EI_CLASS] == ELFCLASS32)
        return secao<Elf32_Ehdr, Elf32_Shdr>(f);
    return std::nullopt;
}

QString MapearNomeProduto(const QString &nome)
{
    // Maps the listed product names to another name and returns any other name unchanged.
    if (nome == QLatin1String("Prontivex Retaguarda"))
        return QStringLiteral("ProntivexRetaguarda");
    if (nome == QLatin1String("ProntivexNFCe") || nome == QLatin1String("ProntivexNFCE"))
        return QStringLiteral("ProntivexPDV");
    return nome;
}

TArquivoInfo::TArquivoInfo(const QString &Filename)
    : m_arquivo(Filename)
{
}

void TArquivoInfo::ler() const
{
    if (m_lido)
        return;
    // Set before the read, so a file that cannot be read is tried only once and leaves the map
    // empty.
    m_lido = true;
    const std::optional<QByteArray> dados = LerSecaoVersao(m_arquivo);
    if (!dados)
        return;
    // Zero bytes are removed before the text is split into lines.
    const QString texto = QString::fromUtf8(*dados).remove(QChar(0));
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        const int igual = linha.indexOf(QLatin1Char('='));
        // igual > 0 skips lines without '=' and lines with an empty key: " FileVersion = 3.2.1"
        // stores key FileVersion with value 3.2.1.
        if (igual > 0)
            m_valores.insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
}

QString TArquivoInfo::Values(const QString &KeyName) const
{
    ler();
    return m_valores.value(KeyName);
}

bool TArquivoInfo::TemVersao() const
{
    ler();
    return !m_valores.isEmpty();
}

QString TArquivoInfo::ProductName() const
{
    return MapearNomeProduto(GetOriginalProductName());
}

int TArquivoInfo::Versao() const
{
    // Takes the part before the first dot: "12.4.0" gives 12, and an absent or non-numeric value
    // gives 0.
    const QString v = Values(QStringLiteral("FileVersion"));
    const int ponto = v.indexOf(QLatin1Char('.'));
    bool ok = false;
    const int n = (ponto < 0 ? v : v.left(ponto)).trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool TArquivoInfo::PossuiAtualizacao() const
{
    // False when Programa is null; otherwise true when this file's major version is below
    // Programa->Versao.
    return Programa && Versao() < Programa->Versao;
}

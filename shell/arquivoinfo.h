#pragma once
#include <QHash>
#include <QString>

#include <optional>

class TPrograma;

// The version resource of one program file. Our executables carry it as the ELF section
// ".prx_versao": lines "Chave=Valor" (CompanyName, FileDescription, FileVersion,
// InternalName, LegalCopyright, LegalTrademarks, OriginalFilename, ProductName,
// ProductVersion, Comments). A file without it reads every key empty.
class TArquivoInfo
{
public:
    explicit TArquivoInfo(const QString &Filename);

    static constexpr const char *NomeSecao = ".prx_versao";

    QString Filename() const { return m_arquivo; }
    // Any key of the resource (empty when absent).
    QString Values(const QString &KeyName) const;
    bool TemVersao() const;

    QString CompanyName() const { return Values(QStringLiteral("CompanyName")); }
    QString Description() const { return Values(QStringLiteral("FileDescription")); }
    QString InternalName() const { return Values(QStringLiteral("InternalName")); }
    QString LegalCopyright() const { return Values(QStringLiteral("LegalCopyright")); }
    QString LegalTrademarks() const { return Values(QStringLiteral("LegalTrademarks")); }
    QString OriginalFilename() const { return Values(QStringLiteral("OriginalFilename")); }
    QString ProductVersion() const { return Values(QStringLiteral("ProductVersion")); }
    QString Comments() const { return Values(QStringLiteral("Comments")); }
    // The product name with the maker's old names mapped ("Prontivex Retaguarda" reads
    // "ProntivexRetaguarda", "ProntivexNFCe"/"ProntivexNFCE" read "ProntivexPDV").
    QString ProductName() const;
    QString GetOriginalProductName() const { return Values(QStringLiteral("ProductName")); }
    // The major version: FileVersion up to its first ".", 0 when that is not a number.
    int Versao() const;

    // The published program this file is compared with (not owned) and the caller's mark.
    const TPrograma *Programa = nullptr;
    bool Atualizado = false;
    // True when Programa is set and its version is above the file's.
    bool PossuiAtualizacao() const;

private:
    void ler() const;

    QString m_arquivo;
    mutable bool m_lido = false;
    mutable QHash<QString, QString> m_valores;
};

// The product-name mapping on its own.
QString MapearNomeProduto(const QString &nome);

// The ".prx_versao" text of an ELF file; nothing when it is not an ELF file with that section.
std::optional<QByteArray> LerSecaoVersao(const QString &arquivo);

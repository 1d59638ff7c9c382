/*
 * Reads the data folder's arquivo.ini into a TArquivoIni: LerSecoesIni parses the sections once,
 * and each field is looked up by section and key with its own default.
 */
#include "shell/arquivoini.h"

#include "core/base/datafolder.h"
#include "core/base/leituraini.h"
#include "core/base/padroes.h"

namespace {

using Secoes = TSecoesIni;

// Only a missing section or key yields padrao; a key present with an empty value returns the empty
// text.
QString valor(const Secoes &s, const char *secao, const char *chave, const QString &padrao)
{
    const auto it = s.constFind(QString::fromLatin1(secao));
    if (it == s.constEnd())
        return padrao;
    const auto v = it->constFind(QString::fromLatin1(chave));
    return v == it->constEnd() ? padrao : *v;
}

}

TArquivoIni LerArquivoIni()
{
    return LerArquivoIni(CaminhoDados(QStringLiteral("arquivo.ini")));
}

TArquivoIni LerArquivoIni(const QString &caminho)
{
    const Secoes s = LerSecoesIni(caminho);
    TArquivoIni ini;
    ini.host = valor(s, "bd", "host", QStringLiteral("127.0.0.1"));
    ini.nome = valor(s, "bd", "nome", QStringLiteral("prontivex"));
    ini.usuario = valor(s, "bd", "usuario", QString());
    ini.senha = valor(s, "bd", "senha", QString());
    ini.login = valor(s, "dadosbanco", "login", QStringLiteral("postgres"));
    ini.senhaBanco = valor(s, "dadosbanco", "senha", Padrao(QStringLiteral("banco/senha")));
    bool ok = false;
    // A key present but empty also fails toInt and so gives 5432.
    const int porta = valor(s, "dadosbanco", "porta", QStringLiteral("5432")).toInt(&ok);
    ini.porta = ok ? porta : 5432;
    return ini;
}

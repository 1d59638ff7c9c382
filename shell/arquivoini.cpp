#include "shell/arquivoini.h"

#include "core/base/datafolder.h"
#include "core/base/encoding.h"
#include "core/base/padroes.h"

#include <QFile>
#include <QHash>

namespace {

using Secoes = QHash<QString, QHash<QString, QString>>;

Secoes lerIni(const QString &caminho)
{
    Secoes secoes;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return secoes;
    // Written by hand on Windows as often as by us: UTF-8 or Windows-1252, CR LF or LF.
    const QString texto = DeUtf8OuWindows1252(f.readAll());
    QString secao;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            secao = linha.mid(1, linha.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        QString valor = linha.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && ((valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
                                  || (valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\'')))))
            valor = valor.mid(1, valor.size() - 2);
        // The first occurrence wins, as on Windows.
        if (!secoes[secao].contains(chave))
            secoes[secao].insert(chave, valor);
    }
    return secoes;
}

QString valor(const Secoes &s, const char *secao, const char *chave, const QString &padrao)
{
    const auto it = s.constFind(QString::fromLatin1(secao));
    if (it == s.constEnd())
        return padrao;
    const auto v = it->constFind(QString::fromLatin1(chave));
    return v == it->constEnd() ? padrao : *v;
}

}

QString LerValorIni(const QString &caminho, const QString &secao, const QString &chave, const QString &seAusente)
{
    const Secoes s = lerIni(caminho);
    const auto it = s.constFind(secao.toLower());
    if (it == s.constEnd())
        return seAusente;
    return it->value(chave.toLower(), seAusente);
}

TArquivoIni LerArquivoIni()
{
    return LerArquivoIni(CaminhoDados(QStringLiteral("arquivo.ini")));
}

TArquivoIni LerArquivoIni(const QString &caminho)
{
    const Secoes s = lerIni(caminho);
    TArquivoIni ini;
    ini.host = valor(s, "bd", "host", QStringLiteral("127.0.0.1"));
    ini.nome = valor(s, "bd", "nome", QStringLiteral("prontivex"));
    ini.usuario = valor(s, "bd", "usuario", QString());
    ini.senha = valor(s, "bd", "senha", QString());
    ini.login = valor(s, "dadosbanco", "login", QStringLiteral("postgres"));
    ini.senhaBanco = valor(s, "dadosbanco", "senha", Padrao(QStringLiteral("banco/senha")));
    bool ok = false;
    const int porta = valor(s, "dadosbanco", "porta", QStringLiteral("5432")).toInt(&ok);
    ini.porta = ok ? porta : 5432;
    return ini;
}

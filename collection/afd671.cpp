#include "collection/afd671.h"

#include "collection/leitorlinhas.h"

namespace {

// Blanks and control characters removed at both ends.
QString Aparar(QStringView t)
{
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && t.at(b - 1).unicode() <= 0x20)
        --b;
    return t.mid(a, b - a).toString();
}

QStringView Col(const QString &linha, int inicio, int largura)
{
    return QStringView(linha).mid(qMin<qsizetype>(inicio - 1, linha.size()), largura);
}

} // namespace

void CortarMarcacao671(const QString &linha, TMarcacao671 &r)
{
    r.NSR = Aparar(Col(linha, 1, 9));
    r.Tipo = Col(linha, 10, 1).toString();
    r.DataHoraISO = Aparar(Col(linha, 11, 24));
    r.CPF = Aparar(Col(linha, 35, 12));
    r.CRC = Aparar(Col(linha, 47, 4));
}

void CortarRegistro5_671(const QString &linha, TRegistro5_671 &r)
{
    r.NSR = Aparar(Col(linha, 1, 9));
    r.Tipo = Col(linha, 10, 1).toString();
    r.DataHoraISO = Aparar(Col(linha, 11, 24));
    r.Operacao = Aparar(Col(linha, 35, 1));
    r.CPF = Aparar(Col(linha, 36, 12));
    r.Nome = Col(linha, 48, 52).toString();
    r.DemaisDados = Col(linha, 100, 4).toString();
    r.CPFResponsavel = Aparar(Col(linha, 104, 11));
}

QStringList LerArquivoAFD671(const QString &Arquivo)
{
    QStringList linhas;
    TLeitorLinhas leitor(Arquivo);
    QString l;
    while (leitor.Proxima(l))
        linhas.append(l);
    return linhas;
}

void PercorrerAFD671(const QString &Arquivo, const TVisitanteAFD671 &v)
{
    TLeitorLinhas leitor(Arquivo);
    QString l;
    TMarcacao671 m;
    TRegistro5_671 r5;
    while (leitor.Proxima(l)) {
        if (l.size() < 10)
            continue;
        const QChar tipo = l.at(9);
        if ((tipo == u'3' || tipo == u'7') && v.Marcacao) {
            CortarMarcacao671(l, m);
            v.Marcacao(m, leitor.NumeroLinha());
        } else if (tipo == u'5' && v.Registro5) {
            CortarRegistro5_671(l, r5);
            v.Registro5(r5, leitor.NumeroLinha());
        }
    }
}

std::unique_ptr<TMarcacao671List> LerAFD671Marcacoes(const QString &Arquivo)
{
    auto lista = std::make_unique<TMarcacao671List>();
    PercorrerAFD671(Arquivo, {[&](const TMarcacao671 &m, qint64) { *lista->New() = m; }, {}});
    return lista;
}

std::unique_ptr<TRegistro5_671List> LerAFD671Registro5(const QString &Arquivo)
{
    auto lista = std::make_unique<TRegistro5_671List>();
    PercorrerAFD671(Arquivo, {{}, [&](const TRegistro5_671 &r, qint64) { *lista->New() = r; }});
    return lista;
}

/*
 * Builds the pieces that the time-sheet layouts put into their bands, and turns query or data-set
 * results into rows held in memory. FonteEmitente gives a one-row employer source whose fields
 * BlocoEmitente names as [Emitente.…]. The block, signature, total-cell and footer helpers add
 * named boxes to a band, so a report can look them up and restyle them afterwards. CopiarLinhas
 * and LerConsulta produce LinhasCopiadas, AcrescentarColuna appends a computed text column to
 * them, and TextoHorarioSemana condenses a schedule's weekday columns into one line.
 */
#include "timekeeping/espelho/partesrelatorio.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "core/dados/registroemitente.h"
#include "core/dados/tiposcampo.h"
#include "core/relatorio/texto.h"
#include "timekeeping/engine/somahoras.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace espelho {

using namespace rel;

// Each address part is trimmed and skipped when empty: logradouro "Rua A", numero "10", bairro
// "Centro", nomecidade "Lins", uf "SP" and cep "16400-000" give "Rua A, 10 - Centro - Lins/SP -
// CEP 16400-000".
std::shared_ptr<FonteLinhas> FonteEmitente(const QSqlDatabase &db)
{
    const QSqlRecord e = LerEmitente(db);
    // Four empty texts keep the four fields resolvable when there is no employer record.
    QVariantList linha{QString(), QString(), QString(), QString()};
    if (!e.isEmpty()) {
        const auto t = [&e](const char *c) { return e.value(QLatin1String(c)).toString().trimmed(); };
        QStringList partes;
        QString rua = t("logradouro");
        if (!t("numero").isEmpty())
            rua += (rua.isEmpty() ? QString() : QStringLiteral(", ")) + t("numero");
        for (const QString &p : {rua, t("bairro")})
            if (!p.isEmpty())
                partes << p;
        QString cidade = t("nomecidade");
        if (!t("uf").isEmpty())
            cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + t("uf");
        if (!cidade.isEmpty())
            partes << cidade;
        if (!t("cep").isEmpty())
            partes << QStringLiteral("CEP ") + t("cep");
        linha = {t("razaosocial"), t("nomefantasia"), t("cnpjcpf"), partes.join(QStringLiteral(" - "))};
    }
    return std::make_shared<FonteLinhas>(
        QStringList{QStringLiteral("razaosocial"), QStringLiteral("nomefantasia"), QStringLiteral("cnpjcpf"),
                    QStringLiteral("endereco")},
        QVector<QVariantList>{linha});
}

// The frame is 62 high. Its right 250 points hold the title and the subtitle, and the left boxes
// take the rest less a 12-point inset.
void BlocoEmitente(Banda &b, double y, double largura, const QString &titulo, const QString &subtitulo)
{
    Caixa &quadro = b.Texto(0, y, largura, 62, QString());
    quadro.bordas = BordaTodas;
    const double direita = 250;
    // A long company name or address gets a smaller font and a second line, never a cut.
    Caixa &empresa = b.Texto(6, y + 2, largura - direita - 12, 22, QStringLiteral("[Emitente.razaosocial]"));
    empresa.fonte.tamanho = 11;
    empresa.fonte.negrito = true;
    empresa.reduzirAte = 6.5;
    empresa.nome = QStringLiteral("empresa");
    Caixa &doc = b.Texto(6, y + 24, largura - direita - 12, 14, QStringLiteral("CNPJ/CPF: [Emitente.cnpjcpf]"));
    doc.fonte.tamanho = 8;
    doc.reduzirAte = 6;
    Caixa &end = b.Texto(6, y + 38, largura - direita - 12, 22, QStringLiteral("[Emitente.endereco]"));
    end.fonte.tamanho = 8;
    end.reduzirAte = 5.5;
    end.alinhamentoVertical = AlinhamentoVertical::Topo;
    end.nome = QStringLiteral("endereco");
    b.Linha(largura - direita, y, largura - direita, y + 62);
    Caixa &t = b.Texto(largura - direita + 4, y + 6, direita - 8, 24, titulo);
    t.fonte.tamanho = 13;
    t.fonte.negrito = true;
    // The title must stay on one line, so it shrinks to as little as 8 points rather than
    // wrapping.
    CaberNaLinha(t, 8);
    t.alinhamento = Alinhamento::Centro;
    t.nome = QStringLiteral("titulo");
    Caixa &s = b.Texto(largura - direita + 4, y + 32, direita - 8, 28, subtitulo);
    s.alinhamento = Alinhamento::Centro;
    s.reduzirAte = 6.5;
    s.nome = QStringLiteral("periodo");
}

// Lowers the size by half a point per step while the text is wider than the box less both side
// margins. From 13 with minimo 8 that is at most ten steps, and the loop stops at minimo even if
// the text is still too wide.
void CaberNaLinha(Caixa &c, double minimo)
{
    while (c.fonte.tamanho > minimo && LarguraTexto(c.fonte, 0, c.texto) > c.largura - 2 * MargemTextoX)
        c.fonte.tamanho -= 0.5;
}

// The box is returned so that a caller can still change it.
Caixa &Assinatura(Banda &b, double x, double y, double largura, const QString &texto, const QString &nome)
{
    Caixa &c = b.Texto(x, y, largura, 34, texto);
    c.fonte.tamanho = 7.5;
    c.reduzirAte = 5.5;
    c.alinhamento = Alinhamento::Centro;
    c.alinhamentoVertical = AlinhamentoVertical::Topo;
    c.nome = nome;
    return c;
}

// The footer band is 16 high, with a thin rule across its top; the bracketed names are report
// variables.
void RodapePadrao(Relatorio &r)
{
    const double w = r.LarguraUtil();
    Banda &rp = r.rodapePagina;
    rp.altura = 16;
    rp.Linha(0, 1, w, 1, 0.5);
    Caixa &emissao = rp.Texto(0, 2, 400, 14, QStringLiteral("Emitido em [DATE] às [TIME] - ProntivexREP"));
    emissao.fonte.tamanho = 7;
    emissao.fonte.cor = QColor(0x50, 0x50, 0x50);
    emissao.nome = QStringLiteral("emissao");
    Caixa &pag = rp.Texto(w - 200, 2, 200, 14, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"));
    pag.alinhamento = Alinhamento::Direita;
    pag.fonte.tamanho = 8;
    pag.nome = QStringLiteral("pagina");
}

// The empty frame is drawn first. The unwrapped label goes in its top 12 points and the bold value
// in the 16 below.
Caixa &CelulaTotal(Banda &b, double x, double y, double largura, const QString &rotulo, const QString &valor,
                   const QString &nomeValor)
{
    Caixa &quadro = b.Texto(x, y, largura, 30, QString());
    quadro.bordas = BordaTodas;
    quadro.espessuraBorda = 0.6;
    Caixa &r = b.Texto(x, y + 1, largura, 12, rotulo);
    r.fonte.tamanho = 6.5;
    r.fonte.cor = QColor(0x40, 0x40, 0x40);
    r.alinhamento = Alinhamento::Centro;
    r.quebraLinha = false;
    Caixa &v = b.Texto(x, y + 13, largura, 16, valor);
    v.fonte.tamanho = 9;
    v.fonte.negrito = true;
    v.alinhamento = Alinhamento::Centro;
    v.nome = nomeValor;
    return v;
}

// The first name that matches without regard to case wins; -1 when none does.
int LinhasCopiadas::indice(const QString &nome) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).name.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown column or an out-of-range row gives an empty string. So does a row shorter than the
// index, since QList::value then returns a null QVariant.
QString LinhasCopiadas::texto(int linha, const QString &nome) const
{
    const int i = indice(nome);
    if (i < 0 || linha < 0 || linha >= linhas.size())
        return {};
    return linhas.at(linha).value(i).toString();
}

// Fails through Falhar on a closed data set. Otherwise it copies every field definition and, for
// each record index below recordCount(), every value in field order.
LinhasCopiadas CopiarLinhas(const DataSet &ds)
{
    LinhasCopiadas l;
    if (!ds.isActive())
        Falhar(QStringLiteral("A apuração não está aberta."));
    for (int c = 0; c < ds.fieldCount(); ++c)
        l.campos.append(ds.field(c));
    l.linhas.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r) {
        QVariantList linha;
        linha.reserve(ds.fieldCount());
        for (int c = 0; c < ds.fieldCount(); ++c)
            linha.append(ds.valueAt(r, c));
        l.linhas.append(linha);
    }
    return l;
}

// Row r gets valores[r], or an empty string when valores is shorter; any extra values are ignored.
void AcrescentarColuna(LinhasCopiadas &l, const QString &nome, const QStringList &valores)
{
    Field f;
    f.name = nome;
    f.kind = FieldKind::String;
    f.calculated = true;
    l.campos.append(f);
    for (int r = 0; r < l.linhas.size(); ++r)
        l.linhas[r].append(valores.value(r));
}

// Each day takes up to four entry/exit pairs: both times give "08:00-12:00", one alone gives that
// time, and none gives "Folga". Days are then walked Monday to Sunday, and consecutive days with
// equal text merge, so Saturday and Sunday both off give "Sáb a Dom Folga".
QString TextoHorarioSemana(const std::function<QString(const QString &coluna)> &valor)
{
    static const char *const colunas[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
    static const char *const curtos[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    const auto branco = [](const QString &t) { return HoraEmBranco(t) || t.trimmed().isEmpty(); };
    QStringList porDia;
    for (int d = 0; d < 7; ++d) {
        QStringList pares;
        const QString dia = QString::fromLatin1(colunas[d]);
        for (int k = 1; k <= 4; ++k) {
            const QString e = valor(dia + QStringLiteral("ent") + QString::number(k)).trimmed();
            const QString s = valor(dia + QStringLiteral("sai") + QString::number(k)).trimmed();
            if (!branco(e) && !branco(s))
                pares << e + QLatin1Char('-') + s;
            else if (!branco(e) || !branco(s))
                pares << (branco(e) ? s : e);
        }
        porDia << (pares.isEmpty() ? QStringLiteral("Folga") : pares.join(QLatin1Char(' ')));
    }
    static const int ordem[] = {1, 2, 3, 4, 5, 6, 0};
    QStringList partes;
    for (int i = 0; i < 7;) {
        int j = i;
        while (j + 1 < 7 && porDia.at(ordem[j + 1]) == porDia.at(ordem[i]))
            ++j;
        QString dias = QString::fromUtf8(curtos[ordem[i]]);
        if (j > i)
            dias += QStringLiteral(" a ") + QString::fromUtf8(curtos[ordem[j]]);
        partes << dias + QLatin1Char(' ') + porDia.at(ordem[i]);
        i = j + 1;
    }
    return partes.join(QStringLiteral("; "));
}

// Column kinds come from the driver's metatypes, and an unknown kind reads as a string. Rows are
// read from the query's current position to its end.
LinhasCopiadas LerConsulta(QSqlQuery &q)
{
    LinhasCopiadas l;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        Field f;
        f.name = rec.fieldName(c);
        const FieldKind k = fieldKindFromMetaType(rec.field(c).metaType());
        f.kind = k == FieldKind::Unknown ? FieldKind::String : k;
        l.campos.append(f);
    }
    while (q.next()) {
        QVariantList linha;
        for (int c = 0; c < rec.count(); ++c)
            linha.append(q.value(c));
        l.linhas.append(linha);
    }
    return l;
}

} // namespace espelho

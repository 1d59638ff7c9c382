/*
 * Builds a sample report in memory, for pay and hours by department. Linhas makes an in-memory row
 * source of employees with seven typed fields. Montar places a Relatorio over that source with a
 * title band, a column header band, a data band, a group by department with footer sums, a summary
 * and a page footer. One table of columns drives both the header boxes and the data boxes through
 * a shared running x, so each title stays above its values. Every box is set up through the
 * reference that Texto or Linha returns. Some boxes get a nome so their printed items can be found
 * by that name.
 */
#pragma once
// A small business report used by the tests, the benchmark and to look at: hours and pay of
// employees grouped by department, with the employer's header, totals and page numbers.
#include "core/relatorio/relatorio.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>

namespace demonstracao {

// Each row is computed only from its index i, so the same quantidade always gives the same data.
// The department index i * 4 / quantidade puts the rows in contiguous blocks in department order,
// which a group by department needs. With quantidade 10, rows 0–2 go to department 0, rows 3–4 to
// 1, rows 5–7 to 2 and rows 8–9 to 3.
inline std::shared_ptr<rel::FonteLinhas> Linhas(int quantidade)
{
    static const QStringList departamentos = {QStringLiteral("Administração"), QStringLiteral("Expedição"),
                                              QStringLiteral("Produção"), QStringLiteral("Vendas")};
    static const QStringList nomes = {QStringLiteral("Ana Paula Conceição"), QStringLiteral("João Batista"),
                                      QStringLiteral("Márcia Gonçalves"), QStringLiteral("José Antônio Araújo"),
                                      QStringLiteral("Luíza Fernandes"), QStringLiteral("Cláudio Simões"),
                                      QStringLiteral("Sebastião Ribeiro"), QStringLiteral("Fátima Nogueira")};
    static const QStringList cargos = {QStringLiteral("Auxiliar"), QStringLiteral("Operador de Máquinas"),
                                       QStringLiteral("Supervisora de Turno"), QStringLiteral("Vendedor"),
                                       QStringLiteral("Assistente Administrativo e Financeiro")};
    // The order of the fields declared here must match the order of the values in each row
    // appended below.
    QList<Field> campos;
    const auto campo = [&campos](const char *nome, FieldKind tipo) {
        Field f;
        f.name = QString::fromLatin1(nome);
        f.kind = tipo;
        campos.append(f);
    };
    campo("departamento", FieldKind::String);
    campo("matricula", FieldKind::Integer);
    campo("nome", FieldKind::String);
    campo("cargo", FieldKind::String);
    campo("dataadmissao", FieldKind::Date);
    campo("horas", FieldKind::Float);
    campo("valorhora", FieldKind::Currency);
    QVector<QVariantList> linhas;
    for (int i = 0; i < quantidade; ++i) {
        const int d = i * departamentos.size() / qMax(1, quantidade);
        // Example for i = 5: admission date 2020-06-06; horas 160 + 35 + 0.25 = 195.25; valorhora
        // 12.5 + 15 + 0.70 = 28.2. Names and job titles cycle with i % 8 and i % 5.
        linhas.append({departamentos.at(d), 1000 + i, nomes.at(i % nomes.size()), cargos.at(i % cargos.size()),
                       QDate(2015 + i % 9, 1 + i % 12, 1 + i % 28), 160.0 + (i * 7) % 45 + (i % 4) * 0.25,
                       12.5 + (i * 3) % 20 + (i % 3) * 0.35});
    }
    // The field list and the rows are handed to one shared FonteLinhas, which Montar passes to
    // DefinirDados.
    return std::make_shared<rel::FonteLinhas>(campos, linhas);
}

inline rel::Relatorio Montar(int quantidade)
{
    using namespace rel;
    Relatorio r;
    r.nome = QStringLiteral("Horas Trabalhadas por Departamento");
    // The moment is fixed rather than taken from the clock, so every build of the report carries
    // the same value.
    r.momento = QDateTime(QDate(2024, 4, 2), QTime(9, 15, 30));
    r.DefinirDados(Linhas(quantidade));
    // These variables are what the bracketed names [INICIAL], [FINAL], [EMPRESA] and [CNPJ] in the
    // title boxes read.
    r.DefinirVariavel(QStringLiteral("INICIAL"), QStringLiteral("01/03/2024"));
    r.DefinirVariavel(QStringLiteral("FINAL"), QStringLiteral("31/03/2024"));
    r.DefinirVariavel(QStringLiteral("EMPRESA"), QStringLiteral("Padaria Pão Quente Ltda"));
    r.DefinirVariavel(QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-95"));
    // Every right-hand position and width below is computed from the usable width w, so the layout
    // follows the page size.
    const double w = r.LarguraUtil();
    const QColor cinza(0xD8, 0xD8, 0xD8);

    Banda &t = r.bandaTitulo;
    t.altura = 70;
    // An empty text box with all borders serves only as the frame around the header block. It is
    // added first so the texts come after it.
    Caixa &quadro = t.Texto(0, 0, w, 62, QString());
    quadro.bordas = BordaTodas;
    Caixa &empresa = t.Texto(8, 4, w - 200, 20, QStringLiteral("[EMPRESA]"));
    empresa.fonte.tamanho = 12;
    empresa.fonte.negrito = true;
    t.Texto(8, 24, w - 200, 16, QStringLiteral("CNPJ: [CNPJ]"));
    Caixa &titulo = t.Texto(8, 40, w - 16, 20, QStringLiteral("<b>Horas Trabalhadas por Departamento</b>"));
    titulo.fonte.tamanho = 11;
    Caixa &periodo = t.Texto(w - 250, 4, 242, 16, QStringLiteral("Período: [INICIAL] a [FINAL]"));
    periodo.alinhamento = Alinhamento::Direita;
    Caixa &emissao = t.Texto(w - 250, 24, 242, 16, QStringLiteral("Emissão: [DATE] às [TIME]"));
    emissao.alinhamento = Alinhamento::Direita;
    emissao.nome = QStringLiteral("emissao");

    struct Coluna {
        const char *titulo;
        const char *texto;
        double largura;
        Alinhamento alinhamento;
        const char *formato;
        bool cresce;
    };
    // The first six widths add up to 72 + 160 + 146 + 76 + 60 + 84 = 598, so the Total column
    // takes w − 598 and the columns fill exactly w. As the model checks show, "%2.2f" prints two
    // decimals with a comma and "%2.2m" prints money such as "R$ 1.234,56".
    const Coluna colunas[] = {
        {"Matrícula", "[matricula]", 72, Alinhamento::Centro, "", false},
        {"Funcionário", "[nome]", 160, Alinhamento::Esquerda, "", true},
        {"Cargo", "[cargo]", 146, Alinhamento::Esquerda, "", true},
        {"Admissão", "[dataadmissao]", 76, Alinhamento::Centro, "", false},
        {"Horas", "[horas]", 60, Alinhamento::Direita, "%2.2f", false},
        {"Valor Hora", "[valorhora]", 84, Alinhamento::Direita, "%2.2m", false},
        {"Total", "[horas * valorhora]", w - 598, Alinhamento::Direita, "%2.2m", false},
    };

    Banda &cab = r.cabecalhoDados;
    cab.altura = 20;
    cab.fundo = QColor(0x4A, 0x5A, 0x6A);
    Banda &d = r.dados;
    d.altura = 17;
    d.corZebra = QColor(0xEE, 0xEE, 0xEE);
    double x = 0;
    // x accumulates each column's width, so every header box lies directly above the data box of
    // the same column.
    for (const Coluna &c : colunas) {
        Caixa &h = cab.Texto(x, 0, c.largura, 20, QString::fromUtf8(c.titulo));
        h.fonte.negrito = true;
        h.fonte.cor = Qt::white;
        h.alinhamento = c.alinhamento;
        Caixa &v = d.Texto(x, 0, c.largura, 17, QString::fromLatin1(c.texto));
        v.alinhamento = c.alinhamento;
        v.formato = QString::fromLatin1(c.formato);
        // Only the name and job title columns may grow in height, for texts that need more than
        // one line.
        if (c.cresce)
            v.ajuste = AjusteAltura::Crescer;
        x += c.largura;
    }
    // Vertical rules on the left and right edges stretch to the band's base. When a growing box
    // makes a row taller, the side lines follow it.
    d.Linha(0, 0, 0, 17).ajuste = AjusteAltura::AteBaseDaBanda;
    d.Linha(w, 0, w, 17).ajuste = AjusteAltura::AteBaseDaBanda;

    // The group is keyed on the departamento field, whose rows Linhas delivers in blocks. With
    // manterJunto false, a department may be split across pages.
    Grupo &g = r.AdicionarGrupo(QStringLiteral("departamento"));
    g.manterJunto = false;
    g.cabecalho.altura = 26;
    Caixa &dep = g.cabecalho.Texto(0, 6, w, 20, QStringLiteral("Departamento: <b>[departamento]</b>"));
    dep.fonte.tamanho = 10;
    dep.bordas = BordaBase;
    dep.espessuraBorda = 1.5;
    g.rodape.altura = 24;
    g.rodape.Linha(0, 0, w, 0);
    // [COUNT()] counts the rows of the current group, and [SUM(...)] adds an expression over that
    // group.
    Caixa &qtd = g.rodape.Texto(0, 2, 300, 18, QStringLiteral("Funcionários no departamento: [COUNT()]"));
    qtd.fonte.italico = true;
    // The box at 414 with width 100 ends at 514, the right edge of the Horas column (454 + 60), so
    // the right-aligned sum lines up under that column.
    Caixa &sh = g.rodape.Texto(414, 2, 100, 18, QStringLiteral("[SUM(horas)]"));
    sh.formato = QStringLiteral("%2.2n");
    sh.alinhamento = Alinhamento::Direita;
    sh.fonte.negrito = true;
    // It starts at 598, where the Total column begins, with the same width w − 598.
    Caixa &st = g.rodape.Texto(598, 2, w - 598, 18, QStringLiteral("[SUM(horas * valorhora)]"));
    st.formato = QStringLiteral("%2.2m");
    st.alinhamento = Alinhamento::Direita;
    st.fonte.negrito = true;
    st.nome = QStringLiteral("totalgrupo");

    Banda &s = r.sumario;
    s.altura = 90;
    // In the summary, SUM covers every row of the report. The box at w − 300 with width 300 ends
    // at the right margin.
    Caixa &total = s.Texto(w - 300, 8, 300, 20, QStringLiteral("Total geral: [SUM(horas * valorhora)]"));
    total.formato = QStringLiteral("%2.2m");
    total.alinhamento = Alinhamento::Direita;
    total.fonte.negrito = true;
    total.fundo = cinza;
    total.bordas = BordaTodas;
    total.nome = QStringLiteral("totalgeral");
    // The signature rule runs from 40 to 300 at height 70, and its caption box sits just below it
    // from 40 to 300.
    s.Linha(40, 70, 300, 70, 0.8);
    Caixa &ass = s.Texto(40, 72, 260, 16, QStringLiteral("Assinatura do Responsável"));
    ass.alinhamento = Alinhamento::Centro;
    ass.fonte.tamanho = 8;

    Banda &rp = r.rodapePagina;
    rp.altura = 18;
    rp.Linha(0, 1, w, 1, 0.5);
    Caixa &sistema = rp.Texto(0, 2, 300, 16, QStringLiteral("ProntivexREP"));
    sistema.fonte.tamanho = 7;
    sistema.fonte.cor = QColor(0x60, 0x60, 0x60);
    // [PAGE#] and [TOTALPAGES#] give the page position in the form "Página 2 de 3".
    Caixa &pag = rp.Texto(w - 200, 2, 200, 16, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"));
    pag.alinhamento = Alinhamento::Direita;
    pag.fonte.tamanho = 8;
    pag.nome = QStringLiteral("pagina");
    return r;
}

} // namespace demonstracao

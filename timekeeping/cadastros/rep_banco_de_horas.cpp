/*
 * Keeps the register of hour-bank movements typed by hand. DescricaoBancoDeHoras gives the pattern
 * the list, record, search and history queries and the window's fields. Before a record is stored,
 * VerificacoesProprias checks the minutes and asks RecusaMovimentoSemBanco whether the day's set
 * in force keeps a bank, and only then writes the weekday. SaldoPeriodo shares the list data set
 * QLista with the list window: it refills it for one employee and period, walks every line into
 * SomarMovimentosBanco, and puts the cursor back where it was.
 */
#include "timekeeping/cadastros/rep_banco_de_horas.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "timekeeping/ponto/diaponto.h"

#include <QDialog>

namespace {

const QString kModulo = QStringLiteral("Banco de Horas");
const QString kTabela = QStringLiteral("repbancodehoras");
// Dates not after this one are treated as not given, both when checking a record and when
// filtering a period.
const QDate kDataVazia(1899, 12, 30);

QString colunas()
{
    // Columns shared by the list and the record query; the record query adds three flags after
    // them.
    return QStringLiteral("select b.codrepbancodehoras, b.codrepfuncionario, b.data, b.dia, b.saldohora, b.operacao, "
                          "b.motivo");
}

} // namespace

const TDescricaoCadastro &DescricaoBancoDeHoras()
{
    // Built once on first call and shared by every module instance. The list query takes
    // :codrepfuncionario, :data1 and :data2, which SaldoPeriodo fills. "dia" is disabled in the
    // window because VerificacoesProprias writes it. "operacao" stores "+" or "-" behind the two
    // labels shown.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Banco_de_Horas", "TDMREP_Banco_de_Horas", "QListaREP_Banco_de_Horas",
                  "DSListaREP_Banco_de_Horas", "TabREP_Banco_de_Horas", "QPesquisaREP_Banco_de_Horas",
                  "QListaLoockupREP_Banco_de_Horas", "DSListaLoockupREP_Banco_de_Horas",
                  "QHistoricoRegistroREP_Banco_de_Horas", "TabConfiguracaoREP_Banco_de_Horas",
                  "TFListaREP_Banco_de_Horas", "TFCadastroREP_Banco_de_Horas", "TFPesquisaREP_Banco_de_Horas",
                  "TFHistoricoREP_Banco_de_Horas"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepbancodehoras",
        .Titulo = "Banco de Horas",
        .Acoes = {"ChamaLista"},
        .SqlLista = colunas()
            + " from repbancodehoras b where b.codrepfuncionario = :codrepfuncionario and b.data between :data1 and :data2 "
              "order by b.data, b.codrepbancodehoras",
        .SqlRegistro = colunas()
            + ", b.acertofolhapagamento, b.calcularcomoht, b.naoexibircalculobh from repbancodehoras b "
              "where b.codrepbancodehoras = :codrepbancodehoras",
        // The date as text of ten characters: its column fits it.
        .SqlPesquisa = "select b.codrepbancodehoras, f.nome, cast(to_char(b.data, 'DD/MM/YYYY') as varchar(10)) as data, "
                       "b.dia, b.saldohora, b.operacao, b.motivo from repbancodehoras b "
                       "left join repfuncionario f on f.codrepfuncionario = b.codrepfuncionario",
        .SqlLookup = "select b.codrepbancodehoras from repbancodehoras b",
        .CampoLookup = "codrepbancodehoras",
        .SqlHistorico = SqlHistoricoRegistro("repbancodehoras", "codrepbancodehoras", "codrepbancodehoras", 60),
        .CampoHistorico = "codrepbancodehoras",
        .Colunas = {{"codrepbancodehoras", "Código"}, {"nome", "Funcionário"}, {"data", "Data"}, {"dia", "Dia"},
                    {"saldohora", "Saldo de Horas"}, {"operacao", "Operação"}, {"motivo", "Motivo"}},
        .Campos = {{.Coluna = "codrepbancodehoras", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "codrepfuncionario", .Titulo = "Funcionário", .Tipo = tcLookup, .Obrigatorio = true,
                    .Fonte = "TREP_Funcionario"},
                   {.Coluna = "data", .Titulo = "Data", .Tipo = tcData, .Obrigatorio = true},
                   {.Coluna = "dia", .Titulo = "Dia", .Tipo = tcTexto, .Habilitado = false, .MesmaLinha = true},
                   {.Coluna = "saldohora", .Titulo = "Saldo de Horas", .Tipo = tcHora, .Obrigatorio = true},
                   {.Coluna = "operacao", .Titulo = "Operação", .Tipo = tcCombo, .Obrigatorio = true,
                    .Itens = {"Adição ( + )", "Subtração ( - )"}, .Valores = {"+", "-"}, .MesmaLinha = true},
                   {.Coluna = "motivo", .Titulo = "Motivo", .Tipo = tcTexto, .Obrigatorio = true},
                   {.Coluna = "acertofolhapagamento", .Titulo = "Acerto Folha de Pagamento", .Tipo = tcCheck},
                   {.Coluna = "calcularcomoht", .Titulo = "Calcular Banco de Horas como HT", .Tipo = tcCheck},
                   {.Coluna = "naoexibircalculobh", .Titulo = "Não Exibir Cálculo BH", .Tipo = tcCheck}},
        .BotoesNavegacao = true,
    };
    return d;
}

TModuloBancoDeHoras::TModuloBancoDeHoras(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoBancoDeHoras(), std::move(janelas), db)
{
}

namespace {

// Minutes of an "hh:mm" movement beyond 59 would be stored as typed and summed as more hours.
bool MinutosValidos(const QString &saldo)
{
    // Takes the text after the last colon. For "12:75" the part is "75", so 75 > 59 refuses it;
    // "08:30" gives 30 and passes.
    const QString minutos = saldo.trimmed().section(QLatin1Char(':'), -1);
    bool ok = false;
    const int m = minutos.toInt(&ok);
    // Text whose last part is not a number, such as empty text or text without digits after the
    // colon, is not refused here.
    return !ok || m <= 59;
}

} // namespace

bool TModuloBancoDeHoras::VerificacoesProprias()
{
    DataSet *t = DM()->Tab;
    if (!MinutosValidos(t->value(QStringLiteral("saldohora")).toString())) {
        MostrarAlerta(QStringLiteral("Saldo de Horas Inválido: os minutos vão de 00 a 59!"), TAPressioneESC);
        // The focus is moved only when a register window is open; the refusal happens either way.
        if (FCadastro)
            if (auto *saldo = FCadastro->findChild<QWidget *>(QStringLiteral("edtsaldohora")))
                saldo->setFocus();
        return false;
    }
    const QDate data = t->value(QStringLiteral("data")).toDate();
    // Where the set in force keeps no bank the movement would be summed in this list and in no
    // document: refused, so that both count the same.
    if (data > kDataVazia) {
        // A non-empty answer is the refusal message shown to the user.
        const QString recusa = RecusaMovimentoSemBanco(database(), t->value(QStringLiteral("codrepfuncionario")).toInt(), data);
        if (!recusa.isEmpty()) {
            MostrarAlerta(recusa, TAPressioneESC);
            if (FCadastro)
                if (auto *campo = FCadastro->findChild<QWidget *>(QStringLiteral("edtdata")))
                    campo->setFocus();
            return false;
        }
    }
    // Runs only after both checks pass, so a refused record keeps its old weekday; with no date
    // given, "dia" is left as it was.
    if (t->isEditing() && data > kDataVazia)
        t->setValue(QStringLiteral("dia"), DiaSemana(data, QStringLiteral("S")));
    return true;
}

TSaldoBancoHoras TModuloBancoDeHoras::SaldoPeriodo(int CodFuncionario, const QDate &DataInicial, const QDate &DataFinal)
{
    // DM() must exist before QLista is read below.
    CriarDM();
    TSaldoBancoHoras s;
    guarded(kModulo, kTabela, QStringLiteral("SaldoPeriodo"), [&] {
        DataSet *l = DM()->QLista;
        l->close();
        l->setParam(QStringLiteral("codrepfuncionario"), CodFuncionario);
        l->setParam(QStringLiteral("data1"), DataInicial);
        l->setParam(QStringLiteral("data2"), DataFinal);
        // The list is reopened with the requested filter before the checks, so after a refusal it
        // shows that filter's lines and the returned figures stay empty.
        l->open();
        if (CodFuncionario < 1) {
            MostrarAlerta(QStringLiteral("Informe um Funcionário para Filtrar!"), TAPressioneESC);
            return;
        }
        // Each date must be after kDataVazia; a date equal to it counts as missing.
        if (!(DataInicial > kDataVazia) || !(DataFinal > kDataVazia)) {
            MostrarAlerta(QStringLiteral("Informe um intervalo de Data Válido!"), TAPressioneESC);
            return;
        }
        if (l->isEmpty())
            return;
        QList<TMovimentoBanco> movimentos;
        // The current line's key is saved before first() moves the cursor, and the locate below
        // returns to it, so the list's selection is unchanged after summing.
        const QVariant atual = l->value(CampoCodigo());
        l->first();
        while (!l->eof()) {
            movimentos.append({l->value(QStringLiteral("saldohora")).toString(),
                               l->value(QStringLiteral("operacao")).toString()});
            l->next();
        }
        l->locate(CampoCodigo(), atual);
        // Only the text of each movement and its "+" or "-" sign are handed over; the weekday and
        // reason play no part in the sums.
        s = SomarMovimentosBanco(movimentos);
    });
    return s;
}

/*
 * Backs the rotation register, where each row overrides one employee's day. Exibir stores the
 * employee and period in the public fields FuncionarioExibido, DataInicialExibida and
 * DataFinalExibida, then Filtrar reopens the list. DiaAtual turns the list's current line into a
 * TDiaEscalaJanela. ChamaCadastro opens the day window on that value, and the window stores
 * through GravarDia. Gerar writes a whole period and, when it succeeds, records the same three
 * fields so the caller can show what was generated. Both writers run ErroDiaEscala or
 * ErroGeracaoEscala first and wrap the database call in guarded.
 */
#include "timekeeping/cadastros/rep_escalonamento.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/consultasql.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "timekeeping/cadastros/cadastroescalonamento.h"
#include "timekeeping/cadastros/parametrorev.h"

#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("Escalonamento");
const QString kTabela = QStringLiteral("repescalonamento");
const QString kCodigo = QStringLiteral("codrepescalonamento");

} // namespace

const TDescricaoCadastro &DescricaoEscalonamento()
{
    // The list query comes from SqlListaEscalonamento and is opened by Filtrar with
    // :codrepfuncionario, :data1 and :data2. Navigation buttons are off because the day window,
    // not the pattern's record window, edits rows.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Escalonamento", "TDMREP_Escalonamento", "QListaREP_Escalonamento",
                  "DSListaREP_Escalonamento", "TabREP_Escalonamento", "QPesquisaREP_Escalonamento",
                  "QListaLoockupREP_Escalonamento", "DSListaLoockupREP_Escalonamento",
                  "QHistoricoRegistroREP_Escalonamento", "TabConfiguracaoREP_Escalonamento",
                  "TFListaREP_Escalonamento", "TFCadastroEscalonamento", "TFPesquisaREP_Escalonamento",
                  "TFHistoricoREP_Escalonamento"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = kCodigo,
        .Titulo = "Escalonamento",
        .Acoes = {"ChamaLista"},
        .SqlLista = SqlListaEscalonamento(),
        .SqlRegistro = "select re.codrepescalonamento, re.codrepfuncionario, re.codrephorario, re.data, re.folga, "
                       "re.trabalharferiado from repescalonamento re where re.codrepescalonamento = :codrepescalonamento",
        // The date as text of ten characters: its column fits it.
        .SqlPesquisa = "select re.codrepescalonamento, f.nome, cast(to_char(re.data, 'DD/MM/YYYY') as varchar(10)) as data, "
                       "re.codrephorario, case when re.folga then 'Sim' else 'Não' end as folga from repescalonamento re "
                       "left join repfuncionario f on f.codrepfuncionario = re.codrepfuncionario",
        .SqlLookup = "select re.codrepescalonamento from repescalonamento re",
        .CampoLookup = "codrepescalonamento",
        .SqlHistorico = SqlHistoricoRegistro("repescalonamento", "codrepescalonamento", "codrepescalonamento", 60),
        .CampoHistorico = "codrepescalonamento",
        .Colunas = {{"codrepescalonamento", "Código"}, {"nome", "Funcionário"}, {"data", "Data"},
                    {"diasemana", "Dia da Semana"}, {"codrephorario", "Cód. Horário"}, {"folga", "Folga"},
                    {"trabalharferiado", "Trabalha Feriado"}},
        .BotoesNavegacao = false,
    };
    return d;
}

TModuloEscalonamento::TModuloEscalonamento(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoEscalonamento(), std::move(janelas), db)
{
}

void TModuloEscalonamento::Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("Filtrar"), [&] {
        DataSet *l = DM()->QLista;
        l->close();
        l->setParam(QStringLiteral("codrepfuncionario"), CodFuncionario);
        l->setParam(QStringLiteral("data1"), d1);
        l->setParam(QStringLiteral("data2"), d2);
        // Any failure while opening goes through guarded under the name "Filtrar"; the stored
        // period fields are not touched here.
        l->open();
    });
}

bool TModuloEscalonamento::Exibir(int CodFuncionario, const QDate &d1, const QDate &d2)
{
    // Only validity is checked; the order of d1 and d2 is left to the list query.
    if (CodFuncionario <= 0 || !d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe Todos os Dados!"), TAPressioneESC);
        return false;
    }
    // The fields are set before the list is filled, so they hold the request even if opening the
    // list fails.
    FuncionarioExibido = CodFuncionario;
    DataInicialExibida = d1;
    DataFinalExibida = d2;
    Filtrar(CodFuncionario, d1, d2);
    return true;
}

TDiaEscalaJanela TModuloEscalonamento::DiaAtual(DataSource *ListaChamada) const
{
    TDiaEscalaJanela d;
    DataSet *l = ListaChamada ? ListaChamada->dataSet() : nullptr;
    // With no list, a closed list or an empty one, the default value is returned (Codigo 0,
    // CodFuncionario 0, invalid Data). ChamaCadastro treats that as nothing to edit.
    if (!l || !l->isActive() || l->isEmpty())
        return d;
    d.Codigo = l->value(kCodigo).toInt();
    d.CodFuncionario = l->value(QStringLiteral("codrepfuncionario")).toInt();
    // The day comes from the list's "dia" column. A list line without a stored row still has a
    // day, and its Codigo reads 0.
    d.Data = l->value(QStringLiteral("dia")).toDate();
    d.CodHorario = l->value(QStringLiteral("codrephorario")).toInt();
    // The list gives these two as text, so only the exact text "Sim" counts as true.
    d.Folga = l->value(QStringLiteral("folga")).toString() == QLatin1String("Sim");
    d.TrabalharFeriado = l->value(QStringLiteral("trabalharferiado")).toString() == QLatin1String("Sim");
    return d;
}

void TModuloEscalonamento::Alterar(DataSource *ListaChamada)
{
    // Errors from the window are reported under "Alterar" rather than left to the caller.
    guarded(kModulo, kTabela, QStringLiteral("Alterar"), [&] { ChamaCadastro(ListaChamada); });
}

void TModuloEscalonamento::ChamaCadastro(DataSource *ListaChamada)
{
    CriarDM();
    const TDiaEscalaJanela dia = DiaAtual(ListaChamada);
    // Returns without a window or a message when the line has no employee or day.
    if (dia.CodFuncionario <= 0 || !dia.Data.isValid())
        return;
    guarded(kModulo, kTabela, QStringLiteral("ChamaCadastro"), [&] {
        TFCadastroEscalonamento janela(*this, dia);
        janela.exec();
    });
    // Runs after the window closes and after guarded returns, whether or not the window failed.
    LiberaMemoria();
    // The list shows the day as stored, on the same line.
    if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet()->isActive()) {
        DataSet *l = ListaChamada->dataSet();
        l->refresh();
        // The line is found again by its day rather than its key, because a day stored for the
        // first time gets a key it did not have before.
        l->locate(QStringLiteral("dia"), dia.Data);
    }
}

void TModuloEscalonamento::Excluir(DataSource *ListaChamada)
{
    DataSet *l = ListaChamada ? ListaChamada->dataSet() : nullptr;
    // A line that shows a day but has no stored row has a null key, so it is refused with the
    // message.
    if (!l || !l->isActive() || l->isEmpty() || l->value(kCodigo).isNull()) {
        MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
        return;
    }
    // The day is read before the base deletion moves the cursor. If the list is still open
    // afterwards, the cursor is put back on that day.
    const QDate dia = l->value(QStringLiteral("dia")).toDate();
    TModuloCadastro::Excluir(ListaChamada);
    if (l->isActive())
        l->locate(QStringLiteral("dia"), dia);
}

void TModuloEscalonamento::ChamaParametro(DataSource *ListaChamada)
{
    // The generator window works on this module itself, not on the list passed in.
    Q_UNUSED(ListaChamada);
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ChamaParametro"), [&] {
        TFParametroRev janela(*this);
        janela.exec();
    });
    LiberaMemoria();
}

bool TModuloEscalonamento::GravarDia(const TDiaEscalaJanela &Dia)
{
    // The refusal message doubles as the test: an empty text means the day is accepted.
    if (const QString erro = ErroDiaEscala(Dia.Folga, Dia.TrabalharFeriado, Dia.CodHorario); !erro.isEmpty()) {
        MostrarAlerta(erro, TAPressioneESC);
        return false;
    }
    // The result is guarded's own, false when GravarDiaEscala fails.
    return guarded(kModulo, kTabela, QStringLiteral("Gravar"), [&] {
        GravarDiaEscala(database(), Dia.Codigo, Dia.CodFuncionario, Dia.Data, Dia.CodHorario, Dia.Folga,
                        Dia.TrabalharFeriado);
    });
}

bool TModuloEscalonamento::Gerar(int CodFuncionario, int CodHorario, const QDate &d1, const QDate &d2,
                                 int DiasTrabalhar, int DiasFolga, bool PularDomingo)
{
    // Checked before ErroGeracaoEscala, so a missing employee or schedule gets the general message
    // instead of a generator-specific one.
    if (CodFuncionario <= 0 || CodHorario <= 0) {
        MostrarAlerta(QStringLiteral("Informe Todos os Dados!"), TAPressioneESC);
        return false;
    }
    if (const QString erro = ErroGeracaoEscala(DiasTrabalhar, DiasFolga, d1, d2); !erro.isEmpty()) {
        MostrarAlerta(erro, TAPressioneESC);
        return false;
    }
    const bool ok = guarded(kModulo, kTabela, QStringLiteral("Gerar"), [&] {
        GerarEscala(database(), CodFuncionario, CodHorario, d1, d2, DiasTrabalhar, DiasFolga, PularDomingo);
    });
    // The shown employee and period change only on success; after a failed run they still describe
    // the last list shown.
    if (ok) {
        FuncionarioExibido = CodFuncionario;
        DataInicialExibida = d1;
        DataFinalExibida = d2;
    }
    return ok;
}

/*
 * Builds the window sets of the time-keeping registers, each starting from JanelasPadrao on its
 * description and replacing or wrapping the register, list or search factory where a register
 * needs more. Each module is a function-local static created on its first call, so the first
 * caller creates it and later callers share it. RegistrarCadastrosPonto calls the accessors, which
 * creates the modules, and registers their actions, then the calculation, timekeeping-management
 * and schedule-validity routines.
 */
#include "timekeeping/cadastros/cadastrosponto.h"

#include "core/base/erros.h"
#include "shell/acoes/acoes.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/apuracao/janela/registrarapuracao.h"
#include "timekeeping/cadastros/cadastrorep.h"
#include "timekeeping/cadastros/cadastrorep_funcionario.h"
#include "timekeeping/cadastros/cadastrorep_horario.h"
#include "timekeeping/cadastros/cadastrorep_falta_justificada.h"
#include "timekeeping/cadastros/listarep_falta_justificada.h"
#include "timekeeping/cadastros/listarep_ferias.h"
#include "timekeeping/cadastros/listarep_escalonamento.h"
#include "shell/janelas/pesquisapadrao.h"
#include "timekeeping/cadastros/listarep_banco_de_horas.h"
#include "shell/framework/controles.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/cadastros/repfuncionariohorariovigencia.h"
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"

namespace {

// The factories receive the base module; one of another type stops with Falhar naming it rather
// than yielding a null reference.
template <class Modulo>
Modulo &modulo(TModuloCadastro &m)
{
    auto *r = dynamic_cast<Modulo *>(&m);
    if (!r)
        Falhar(QStringLiteral("Janela de cadastro sem o seu módulo em %1.").arg(m.Modulo()));
    return *r;
}

} // namespace

TJanelasCadastro JanelasHorario()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoHorario());
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * { return new TFCadastroREP_Horario(modulo<TREP_Horario>(m)); };
    return j;
}

TJanelasCadastro JanelasParametro()
{
    // The standard windows only.
    return JanelasPadrao(DescricaoParametro());
}

TJanelasCadastro JanelasREP()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoREP());
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * { return new TFCadastroREP(modulo<TModuloREP>(m)); };
    return j;
}

TJanelasCadastro JanelasFaltaJustificada()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoFaltaJustificada());
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
        return new TFListaREP_Falta_Justificada(modulo<TModuloFaltaJustificada>(m));
    };
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        return new TFCadastroREP_Falta_Justificada(modulo<TModuloFaltaJustificada>(m));
    };
    return j;
}

TJanelasCadastro JanelasEscalonamento()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoEscalonamento());
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
        return new TFListaREP_Escalonamento(modulo<TModuloEscalonamento>(m));
    };
    j.CriarCadastro = nullptr; // the day window is opened by the module with its day
    // A row started from the search would have neither employee nor day.
    const FabricaJanela pesquisa = j.CriarPesquisa;
    // The standard search factory is copied first and called inside; its "new" action is cleared
    // only when the result is a TFPesquisaPadrao.
    j.CriarPesquisa = [pesquisa](TModuloCadastro &m) -> QDialog * {
        QDialog *d = pesquisa(m);
        if (auto *p = qobject_cast<TFPesquisaPadrao *>(d))
            p->AoNovo = nullptr;
        return d;
    };
    return j;
}

TJanelasCadastro JanelasFerias()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoFerias());
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * { return new TFListaREP_Ferias(modulo<TModuloFerias>(m)); };
    // The standard window, with the employee's name read whole.
    j.CriarCadastro = [padrao = j.CriarCadastro](TModuloCadastro &m) -> QDialog * {
        QDialog *w = padrao(m);
        // Found by object name; without such a child the window is returned unchanged.
        if (QWidget *funcionario = w->findChild<QWidget *>(QStringLiteral("edtcodrepfuncionario")))
            funcionario->setMinimumWidth(320);
        return w;
    };
    return j;
}

TJanelasCadastro JanelasBancoDeHoras()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoBancoDeHoras());
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
        return new TFListaREP_Banco_de_Horas(modulo<TModuloBancoDeHoras>(m));
    };
    // The standard window, with "Dia" following "Data" and "Saldo de Horas" kept until complete.
    j.CriarCadastro = [padrao = j.CriarCadastro](TModuloCadastro &m) -> QDialog * {
        QDialog *w = padrao(m);
        // The handler keeps the module's table, not the window, to read and write the record.
        DataSet *t = m.DM()->Tab;
        if (auto *data = dynamic_cast<TOpcoesC *>(w->findChild<QWidget *>(QStringLiteral("edtdata"))))
            data->_OnExit = [t](QWidget *) {
                const QDate d = t->value(QStringLiteral("data")).toDate();
                // An empty date gives an invalid QDate, which fails the comparison, so only a real
                // date after the 1899 base writes the weekday, and only while editing.
                if (t->isEditing() && d > QDate(1899, 12, 30))
                    t->setValue(QStringLiteral("dia"), DiaSemana(d, QStringLiteral("S")));
            };
        // The handler is attached only when that edit is also a TOpcoesC.
        if (auto *saldo = w->findChild<QLineEdit *>(QStringLiteral("edtsaldohora")))
            if (auto *o = dynamic_cast<TOpcoesC *>(saldo))
                o->_OnExit = [saldo](QWidget *) {
                    // Spaces are dropped before counting, so "08:3 " becomes "08:3", four
                    // characters, and the focus stays in the field.
                    if (saldo->text().remove(QLatin1Char(' ')).size() < 5)
                        saldo->setFocus();
                };
        return w;
    };
    return j;
}

// Never freed: the data modules they hold live as long as the program's connection.
TREP_Horario &REP_Horario()
{
    static auto *m = new TREP_Horario(JanelasHorario());
    return *m;
}

TREP_Parametro &REP_Parametro()
{
    static auto *m = new TREP_Parametro(JanelasParametro());
    return *m;
}

TModuloREP &ModuloREP()
{
    static auto *m = new TModuloREP(JanelasREP());
    return *m;
}

TModuloCadastro &ModuloJustificativa()
{
    // The base module class, given the description directly and its standard windows.
    static auto *m = new TModuloCadastro(DescricaoJustificativa(), JanelasPadrao(DescricaoJustificativa()));
    return *m;
}

TModuloMotivo &ModuloMotivo()
{
    static auto *m = new TModuloMotivo(JanelasPadrao(DescricaoMotivo()));
    return *m;
}

TModuloFaltaJustificada &REP_Falta_Justificada()
{
    static auto *m = new TModuloFaltaJustificada(JanelasFaltaJustificada());
    return *m;
}

TModuloFerias &REP_Ferias()
{
    static auto *m = new TModuloFerias(JanelasFerias());
    return *m;
}

TModuloEscalonamento &REP_Escalonamento()
{
    static auto *m = new TModuloEscalonamento(JanelasEscalonamento());
    return *m;
}

TModuloBancoDeHoras &REP_Banco_de_Horas()
{
    static auto *m = new TModuloBancoDeHoras(JanelasBancoDeHoras());
    return *m;
}

TModuloVinculoREPFuncionario &ModuloVinculoREPFuncionario()
{
    static auto *m = new TModuloVinculoREPFuncionario(JanelasPadrao(DescricaoVinculoREPFuncionario()));
    return *m;
}

void RegistrarCadastrosPonto()
{
    // Each accessor call creates its module on first use, so this creates all of them before their
    // actions are registered.
    RegistrarAcoes(REP_Horario());
    RegistrarApuracao();
    RegistrarAcoes(REP_Parametro());
    RegistrarAcoes(ModuloREP());
    RegistrarAcoes(ModuloJustificativa());
    RegistrarAcoes(ModuloMotivo());
    RegistrarAcoes(REP_Funcionario());
    RegistrarAcoes(REP_Falta_Justificada());
    RegistrarAcoes(REP_Ferias());
    RegistrarAcoes(REP_Banco_de_Horas());
    RegistrarAcoes(REP_Escalonamento());
    RegistrarGerenciamentoPonto();
    // The schedule-validity routine opens its window for the calling widget inside guarded, under
    // its own name.
    Acoes::Registrar<Acoes::Rotina>(Acoes::HorarioVigencia, [](QWidget *dono) {
        guarded(QStringLiteral("Vigência de Horário"), QStringLiteral("repfuncionariohorariovigencia"),
                QStringLiteral("HorarioVigencia1Click"), [&] { AbrirVigenciaHorario(dono); });
    });
}

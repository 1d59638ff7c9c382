/*
 * Builds the schedule register (rephorario) from the eight day kinds of DiasHorario, which give
 * its query columns, captions and window fields, and implements the schedule module's own
 * routines. DescricaoHorario feeds the generic register module. ChamaCadastro fills the night
 * defaults of a new record. AplicarHorario copies the template periods into every ticked day and
 * recomputes each day's load through CalculaCargaHoraria. VerificacoesProprias first turns blank
 * times into nulls, then checks the general times and every day kind. All of them work on the data
 * module's Tab dataset, so the routines that do not call CriarDM themselves need it made first.
 */
#include "timekeeping/cadastros/rep_horario.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "timekeeping/engine/cargahoraria.h"
#include "timekeeping/engine/somahoras.h"

#include <algorithm>
#include <array>

namespace {

const QString kModulo = QStringLiteral("Horário");
const QString kTabela = QStringLiteral("rephorario");
// Closing hour written for days without a closing of their own: unticked days, and ticked days
// when the closing option is off or its hour is blank.
const QString kNoite = QStringLiteral("23:59");

// The eight times of a day kind's pairs, in pair order: ent1, sai1 .. ent4, sai4.
QStringList horasPares(const QString &p)
{
    QStringList c;
    for (int i = 1; i <= 4; ++i)
        c << p + QStringLiteral("ent") + QString::number(i) << p + QStringLiteral("sai") + QString::number(i);
    return c;
}

QStringList colunasDia(const QString &p)
{
    // Per day kind, fourteen columns in this order: the tick, the two pre-marking flags, the eight
    // times, the two computed loads and the closing hour.
    return QStringList{p, p + QStringLiteral("pasai1"), p + QStringLiteral("paent2")} + horasPares(p)
           + QStringList{p + QStringLiteral("chcan"), p + QStringLiteral("chn"), p + QStringLiteral("horabasedia")};
}

// The template periods: p1entrada, p1saida .. p4entrada, p4saida.
QStringList colunasPeriodos()
{
    QStringList c;
    for (int i = 1; i <= 4; ++i)
        c << QStringLiteral("p%1entrada").arg(i) << QStringLiteral("p%1saida").arg(i);
    return c;
}

QString colunasLista()
{
    QStringList c{"codrephorario", "identificacao"};
    // Only the first three template pairs go to the list and the search; p4entrada and p4saida are
    // read by the record query alone.
    c << colunasPeriodos().mid(0, 6);
    c << QStringList{"cargahorariadiariadiurna", "cargahorariadiarianoturna", "valorhoranoturna",
                     "iniciohoranoturna", "fimhoranoturna", "cabecalhoan", "cabecalhoch", "cabecalhochan",
                     "horabaseaf", "horabase"};
    for (const TDiaHorario &d : DiasHorario())
        c << d.Prefixo << d.Prefixo + QStringLiteral("chcan") << d.Prefixo + QStringLiteral("chn")
          << d.Prefixo + QStringLiteral("horabasedia");
    // Qualifies every name with the table alias, for example "rh.codrephorario, rh.identificacao,
    // …", for use between select and from.
    return QStringLiteral("rh.") + c.join(QStringLiteral(", rh."));
}

QString colunasRegistro()
{
    QStringList c{"codrephorario", "identificacao"};
    c << colunasPeriodos();
    // The record query adds horista, which the list and search queries leave out.
    c << QStringList{"cargahorariadiariadiurna", "cargahorariadiarianoturna", "valorhoranoturna",
                     "iniciohoranoturna", "fimhoranoturna", "cabecalhoan", "cabecalhoch", "cabecalhochan",
                     "horabaseaf", "horabase", "horista"};
    for (const TDiaHorario &d : DiasHorario())
        c << colunasDia(d.Prefixo);
    return QStringLiteral("rh.") + c.join(QStringLiteral(", rh."));
}

QString ordinal(int i)
{
    // ordinal(2) gives "2º Período", the prefix of the captions of the template's second pair.
    return QString::number(i) + QStringLiteral("º Período");
}

// Captions of every column: grids, the record's history and messages.
QList<FieldMeta> rotulos()
{
    // These captions label grid columns, history entries and the field names quoted by the
    // invalid-time messages in VerificaHorarioDia and VerificaHorasGerais.
    QList<FieldMeta> r{{"codrephorario", "Código"},
                       {"identificacao", "Identificação"},
                       {"cargahorariadiariadiurna", "Carga Horária Diária Diurna"},
                       {"cargahorariadiarianoturna", "Carga Horária Diária Noturna"},
                       {"valorhoranoturna", "Valor Hora Noturna"},
                       {"iniciohoranoturna", "Início Hora Noturna"},
                       {"fimhoranoturna", "Fim Hora Noturna"},
                       {"cabecalhoan", "Carga Horária AN"},
                       {"cabecalhoch", "Carga Horária sem AN"},
                       {"cabecalhochan", "Carga Horária com AN"},
                       {"horabaseaf", "Fechamento"},
                       {"horabase", "Hora Base Fechamento"},
                       {"horista", "Horista"}};
    for (int i = 1; i <= 4; ++i) {
        r.append({QStringLiteral("p%1entrada").arg(i), ordinal(i) + QStringLiteral(" Entrada")});
        r.append({QStringLiteral("p%1saida").arg(i), ordinal(i) + QStringLiteral(" Saída")});
    }
    for (const TDiaHorario &d : DiasHorario()) {
        const QString t = d.Titulo + QLatin1Char(' ');
        r.append({d.Prefixo, d.Titulo});
        r.append({d.Prefixo + QStringLiteral("pasai1"), t + QStringLiteral("PA Saída 1")});
        r.append({d.Prefixo + QStringLiteral("paent2"), t + QStringLiteral("PA Entrada 2")});
        for (int i = 1; i <= 4; ++i) {
            r.append({d.Prefixo + QStringLiteral("ent") + QString::number(i), t + QStringLiteral("Entrada %1").arg(i)});
            r.append({d.Prefixo + QStringLiteral("sai") + QString::number(i), t + QStringLiteral("Saída %1").arg(i)});
        }
        r.append({d.Prefixo + QStringLiteral("chcan"), t + QStringLiteral("CH/AN")});
        r.append({d.Prefixo + QStringLiteral("chn"), t + QStringLiteral("CHN")});
        r.append({d.Prefixo + QStringLiteral("horabasedia"), t + QStringLiteral("Fechamento")});
    }
    return r;
}

// A time field inside a group; habilitado false makes it read-only in the window.
TCampoCadastro hora(const QString &coluna, const QString &titulo, const QString &grupo, bool habilitado = true)
{
    return {.Coluna = coluna, .Titulo = titulo, .Tipo = tcHora, .Habilitado = habilitado, .Grupo = grupo};
}

// The window's fields. The register window lays them out by hand: the groups above the days,
// then one line per day kind under " Dias da Semana ".
QList<TCampoCadastro> campos()
{
    const QString periodo = QStringLiteral("* Período ");
    const QString carga = QStringLiteral(" Carga Horária Diária ");
    const QString noturnas = QStringLiteral(" Horas Noturnas ");
    const QString detalhada = QStringLiteral(" Carga Horária (CH) Detalhada ");
    const QString fechamento = QStringLiteral("* Fechamento do Dia ");
    const QString dias = QStringLiteral(" Dias da Semana ");
    // The code is shown but not editable; identificacao is the only field marked required here.
    QList<TCampoCadastro> c{
        {.Coluna = "codrephorario", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
        {.Coluna = "identificacao", .Titulo = "Identificação", .Obrigatorio = true}};
    for (int i = 1; i <= 4; ++i) {
        c << hora(QStringLiteral("p%1entrada").arg(i), QStringLiteral("Entrada"), periodo);
        c << hora(QStringLiteral("p%1saida").arg(i), QStringLiteral("Saída"), periodo);
    }
    c << hora("cargahorariadiariadiurna", "Diurna", carga) << hora("cargahorariadiarianoturna", "Noturna", carga);
    c << hora("valorhoranoturna", "Valor Hora Noturna", noturnas) << hora("iniciohoranoturna", "Início Hora Noturna", noturnas)
      << hora("fimhoranoturna", "Fim Hora Noturna", noturnas);
    c << hora("cabecalhoan", "Carga Horária AN", detalhada) << hora("cabecalhoch", "Carga Horária sem AN", detalhada)
      << hora("cabecalhochan", "Carga Horária com AN", detalhada);
    c << TCampoCadastro{.Coluna = "horabaseaf", .Titulo = "Fechamento", .Tipo = tcCheck, .Grupo = fechamento};
    c << hora("horabase", "Hora Base Fechamento", fechamento);
    for (const TDiaHorario &d : DiasHorario()) {
        c << TCampoCadastro{.Coluna = d.Prefixo, .Titulo = d.Titulo, .Tipo = tcCheck, .Grupo = dias};
        c << TCampoCadastro{.Coluna = d.Prefixo + "pasai1", .Titulo = "PA Saída 1", .Tipo = tcCheck, .Grupo = dias,
                            .Dica = "Pré Assinalar Da Saída 1"};
        c << TCampoCadastro{.Coluna = d.Prefixo + "paent2", .Titulo = "PA Entrada 2", .Tipo = tcCheck, .Grupo = dias,
                            .Dica = "Pré Assinalar Da Entrada 2"};
        for (int i = 1; i <= 4; ++i) {
            c << hora(d.Prefixo + "ent" + QString::number(i), QStringLiteral("Entrada %1").arg(i), dias);
            c << hora(d.Prefixo + "sai" + QString::number(i), QStringLiteral("Saída %1").arg(i), dias);
        }
        // The two loads are read-only because CalculaCargaHoraria writes them.
        c << hora(d.Prefixo + "chcan", "CH/AN", dias, false) << hora(d.Prefixo + "chn", "CHN", dias, false);
        c << hora(d.Prefixo + "horabasedia", "Fechamento", dias);
    }
    c << TCampoCadastro{.Coluna = "horista", .Titulo = "Horista", .Tipo = tcCheck};
    return c;
}

bool emBranco(const QVariant &v)
{
    // Empty means null, or a text that HoraEmBranco counts as a blank time.
    return v.isNull() || HoraEmBranco(v.toString());
}

// The four pairs of a day kind (p: its prefix) as the record holds them.
std::array<ParHorario, 4> paresDoDia(const DataSet &t, const QString &p)
{
    // Pair i+1 of the day kind goes into slot i. Values are read as text, so a null time becomes
    // an empty string.
    std::array<ParHorario, 4> pares;
    for (int i = 0; i < 4; ++i) {
        pares[i].entrada = t.value(p + QStringLiteral("ent") + QString::number(i + 1)).toString();
        pares[i].saida = t.value(p + QStringLiteral("sai") + QString::number(i + 1)).toString();
    }
    return pares;
}

} // namespace

const QList<TDiaHorario> &DiasHorario()
{
    // Built once and shared. The order of the eight kinds, holiday last, sets the order of the
    // columns, captions, fields and checks that loop over it.
    static const QList<TDiaHorario> d{{"domingo", "Domingo", "Domingo"}, {"segunda", "Segunda", "Segunda"},
                                      {"terca", "Terca", "Terça"},       {"quarta", "Quarta", "Quarta"},
                                      {"quinta", "Quinta", "Quinta"},    {"sexta", "Sexta", "Sexta"},
                                      {"sabado", "Sabado", "Sábado"},    {"feriado", "Feriado", "Feriado"}};
    return d;
}

const TDescricaoCadastro &DescricaoHorario()
{
    // Built on first call and kept. The list and the search share one select, and the lookup shows
    // the first three template pairs ordered by identificacao.
    static const TDescricaoCadastro d{
        .Nomes = {"TREP_Horario", "TDMREP_Horario", "QListaREP_Horario", "DSListaREP_Horario", "TabREP_Horario",
                  "QPesquisaREP_Horario", "QListaLoockupREP_Horario", "DSListaLoockupREP_Horario",
                  "QHistoricoRegistroREP_Horario", "TabConfiguracaoREP_Horario", "TFListaREP_Horario",
                  "TFCadastroREP_Horario", "TFPesquisaREP_Horario", "TFHistoricoREP_Horario"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrephorario", .Titulo = "Horário",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = "select " + colunasLista() + " from rephorario rh",
        .SqlRegistro = "select " + colunasRegistro() + " from rephorario rh where rh.codrephorario = :codrephorario",
        .SqlPesquisa = "select " + colunasLista() + " from rephorario rh",
        .SqlLookup = "select rh.codrephorario, rh.identificacao, rh.p1entrada, rh.p1saida, rh.p2entrada, rh.p2saida, "
                     "rh.p3entrada, rh.p3saida from rephorario rh order by rh.identificacao",
        .CampoLookup = "identificacao",
        .SqlHistorico = SqlHistoricoRegistro("rephorario", "codrephorario", "identificacao", 60),
        .CampoHistorico = "identificacao",
        .Colunas = rotulos(),
        .Campos = campos(),
    };
    return d;
}

TREP_Horario::TREP_Horario(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoHorario(), std::move(janelas), db)
{
}

// CriarDM comes first so that DM() is set. Only a record in insert state gets the night defaults,
// and it gets them before the base routine opens the window.
void TREP_Horario::ChamaCadastro(DataSource *ListaChamada)
{
    CriarDM();
    if (DM()->Tab->state() == DataSetState::Insert)
        HorarioPadrao();
    TModuloCadastro::ChamaCadastro(ListaChamada);
}

void TREP_Horario::HorarioPadrao()
{
    // guarded runs the block and reports failures under the module, table and routine name.
    guarded(kModulo, kTabela, QStringLiteral("HorarioPadrao"), [&] {
        DataSet *t = DM()->Tab;
        // Night defaults for a new schedule: the night-hour value, plus the night start and end
        // times.
        t->setValue(QStringLiteral("valorhoranoturna"), QStringLiteral("52:30"));
        t->setValue(QStringLiteral("iniciohoranoturna"), QStringLiteral("22:00"));
        t->setValue(QStringLiteral("fimhoranoturna"), QStringLiteral("05:00"));
    });
}

// Refuses with Falhar when no record is open. A record in browse state is put into edit; insert
// and edit states are left as they are.
void TREP_Horario::editar()
{
    DataSet *t = DM()->Tab;
    if (!t->isActive() || t->isEmpty())
        Falhar(QStringLiteral("Nenhum horário em edição."));
    if (t->state() == DataSetState::Browse)
        t->edit();
}

// Dia is a day-kind prefix such as "segunda". The routine reads that kind's four pairs and the
// night settings, computes the load, and stores chcan and chn. With no open record it changes
// nothing. The result is that of guarded.
bool TREP_Horario::CalculaCargaHoraria(const QString &Dia)
{
    CriarDM();
    return guarded(kModulo, kTabela, QStringLiteral("CalculaCargaHoraria"), [&] {
        DataSet *t = DM()->Tab;
        if (!t->isActive() || t->isEmpty())
            return;
        const std::array<ParHorario, 4> pares = paresDoDia(*t, Dia);
        NoturnoHorario noturno;
        noturno.iniciohoranoturna = t->value(QStringLiteral("iniciohoranoturna")).toString();
        noturno.fimhoranoturna = t->value(QStringLiteral("fimhoranoturna")).toString();
        noturno.valorhoranoturna = t->value(QStringLiteral("valorhoranoturna")).toString();
        const CargaDia carga = ::CalculaCargaHoraria(pares, noturno);
        // The columns hold five characters: a load of 100 hours cannot be stored.
        if (carga.chcan.size() > 5)
            Falhar(QStringLiteral("Carga horária do dia acima de 99:59: %1.").arg(carga.chcan));
        const QString chcan = Dia + QStringLiteral("chcan");
        const QString chn = Dia + QStringLiteral("chn");
        // Loads already equal to the computed ones are left alone, so recalculating an unchanged
        // record does not put it into edit state.
        if (t->value(chcan).toString() == carga.chcan && t->value(chn).toString() == carga.chn)
            return;
        editar();
        t->setValue(chcan, carga.chcan);
        t->setValue(chn, carga.chn);
    });
}

// Applies the template to every day kind. A ticked day takes each template pair only when both of
// its ends are filled. For example, p2entrada "12:00" with p2saida blank leaves the day's ent2 and
// sai2 null. The day's closing is horabase when horabaseaf is ticked and horabase is not blank,
// else 23:59.
bool TREP_Horario::AplicarHorario()
{
    CriarDM();
    return guarded(kModulo, kTabela, QStringLiteral("AplicarHorario"), [&] {
        editar();
        DataSet *t = DM()->Tab;
        const QString horabase = t->value(QStringLiteral("horabase")).toString();
        const bool fechamento = t->value(QStringLiteral("horabaseaf")).toBool() && !HoraEmBranco(horabase);
        for (const TDiaHorario &d : DiasHorario()) {
            if (t->value(d.Prefixo).toBool()) {
                for (int i = 1; i <= 4; ++i) {
                    const QVariant entrada = t->value(QStringLiteral("p%1entrada").arg(i));
                    const QVariant saida = t->value(QStringLiteral("p%1saida").arg(i));
                    const bool copiar = !emBranco(entrada) && !emBranco(saida);
                    t->setValue(d.Prefixo + QStringLiteral("ent") + QString::number(i), copiar ? entrada : QVariant());
                    t->setValue(d.Prefixo + QStringLiteral("sai") + QString::number(i), copiar ? saida : QVariant());
                }
                t->setValue(d.Prefixo + QStringLiteral("horabasedia"), fechamento ? horabase : kNoite);
                // This nested call has its own guarded. A false result becomes a failure here, and
                // the remaining days are not processed.
                if (!CalculaCargaHoraria(d.Prefixo))
                    Falhar(QStringLiteral("Carga horária de %1 não calculada.").arg(d.Titulo));
            } else {
                // An unticked day loses its eight times and closes at 23:59. Its chcan and chn are
                // not recalculated; TotalSemanal skips unticked days anyway.
                for (const QString &c : horasPares(d.Prefixo))
                    t->setValue(c, QVariant());
                t->setValue(d.Prefixo + QStringLiteral("horabasedia"), kNoite);
            }
        }
    });
}

void TREP_Horario::MarcarTodos(bool Marcado)
{
    CriarDM();
    // Does nothing unless the record is already being edited, since this routine does not call
    // editar. Failures are reported under the routine name "dbchkTodosClick".
    guarded(kModulo, kTabela, QStringLiteral("dbchkTodosClick"), [&] {
        DataSet *t = DM()->Tab;
        if (!t->isEditing())
            return;
        for (const TDiaHorario &d : DiasHorario())
            t->setValue(d.Prefixo, Marcado);
    });
}

// Does not call CriarDM, so it answers "00:00" before the data module exists or when no record is
// open. Otherwise it sums chcan over the ticked days only; five ticked days of "08:00" give
// "40:00".
QString TREP_Horario::TotalSemanal() const
{
    const DataSet *t = DM() ? DM()->Tab : nullptr;
    QString total = QStringLiteral("00:00");
    if (!t || !t->isActive() || t->isEmpty())
        return total;
    for (const TDiaHorario &d : DiasHorario())
        if (t->value(d.Prefixo).toBool())
            total = SomaHoras_(total, t->value(d.Prefixo + QStringLiteral("chcan")).toString().trimmed(),
                               QStringLiteral("+"));
    return total;
}

void TREP_Horario::LimparHoraVazia(const QString &Campo)
{
    DataSet *t = DM()->Tab;
    const QVariant v = t->value(Campo);
    // A value that is not null but that HoraEmBranco counts blank becomes null, so the checks and
    // the saved record see an empty time.
    if (!v.isNull() && HoraEmBranco(v.toString()))
        t->setValue(Campo, QVariant());
}

// Checks one day kind. Each refusal shows an alert and answers false at the first problem found. A
// ticked day needs its first entry, its first exit and its closing hour, and every filled time
// must be accepted by MinutosDoDia.
bool TREP_Horario::VerificaHorarioDia(const TDiaHorario &Dia)
{
    DataSet *t = DM()->Tab;
    const QString p = Dia.Prefixo;
    auto recusar = [](const QString &texto) {
        MostrarAlerta(texto, TAPressioneESC);
        return false;
    };
    const QString semFechamento = QStringLiteral("Informe Horário de Fechamento ") + Dia.Palavra + QStringLiteral(" !");
    if (!t->value(Dia.Prefixo).toBool()) {
        // A rotation works the day's times whether or not the day is ticked: without its
        // closing hour those days would hold no punch.
        const QStringList horas = horasPares(p);
        // Looks at all eight times of the day kind; any filled one counts.
        const bool temHorario =
            std::any_of(horas.cbegin(), horas.cend(), [t](const QString &c) { return !emBranco(t->value(c)); });
        if (temHorario && emBranco(t->value(p + QStringLiteral("horabasedia"))))
            return recusar(semFechamento);
        return true;
    }
    if (emBranco(t->value(p + QStringLiteral("ent1"))))
        return recusar(QStringLiteral("Informe Horário ") + Dia.Palavra + QStringLiteral(" !"));
    if (emBranco(t->value(p + QStringLiteral("sai1"))))
        return recusar(QStringLiteral("Informe Horário de Saída ") + Dia.Palavra + QStringLiteral(" !"));
    if (emBranco(t->value(p + QStringLiteral("horabasedia"))))
        return recusar(semFechamento);
    const QStringList horas = horasPares(p) << p + QStringLiteral("horabasedia");
    for (const QString &c : horas) {
        const QString v = t->value(c).toString();
        if (!HoraEmBranco(v) && !MinutosDoDia(v))
            return recusar(QStringLiteral("Horário inválido em %1: \"%2\" !").arg(t->fieldByName(c).label(), v));
    }
    // A pair that ends where it starts is a 24-hour shift (07:00 to 07:00): the day's only pair,
    // since beside another it would make a day longer than 24 hours.
    int pares = 0;
    // Counts the complete pairs, those with both an entry and an exit filled.
    for (int i = 1; i <= 4; ++i)
        if (!HoraEmBranco(t->value(p + QStringLiteral("ent") + QString::number(i)).toString())
            && !HoraEmBranco(t->value(p + QStringLiteral("sai") + QString::number(i)).toString()))
            ++pares;
    // Runs only when there are two or more complete pairs. A lone 07:00–07:00 pair passes, but
    // with a second pair such as 08:00–12:00 the equal pair is refused and named by its number.
    for (int i = 1; i <= 4 && pares > 1; ++i) {
        const QString e = t->value(p + QStringLiteral("ent") + QString::number(i)).toString();
        const QString s = t->value(p + QStringLiteral("sai") + QString::number(i)).toString();
        if (!HoraEmBranco(e) && !HoraEmBranco(s) && MinutosDoDia(e) == MinutosDoDia(s))
            return recusar(QStringLiteral("Horário de saída igual ao de entrada em %1, Entrada %2 e Saída %2 !")
                               .arg(Dia.Palavra)
                               .arg(i));
    }
    return true;
}

bool TREP_Horario::VerificaHorasGerais()
{
    DataSet *t = DM()->Tab;
    // The general times: the eight template times, the night start and end, and the closing base
    // hour.
    const QStringList horas = colunasPeriodos() << QStringLiteral("iniciohoranoturna")
                                                << QStringLiteral("fimhoranoturna") << QStringLiteral("horabase");
    for (const QString &c : horas) {
        const QString v = t->value(c).toString();
        if (!HoraEmBranco(v) && !MinutosDoDia(v)) {
            MostrarAlerta(QStringLiteral("Horário inválido em %1: \"%2\" !").arg(t->fieldByName(c).label(), v),
                          TAPressioneESC);
            return false;
        }
    }
    return true;
}

bool TREP_Horario::VerificacoesProprias()
{
    // Blank times are cleared before any check, so every check compares real nulls.
    for (const TDiaHorario &d : DiasHorario()) {
        for (const QString &c : horasPares(d.Prefixo))
            LimparHoraVazia(c);
        LimparHoraVazia(d.Prefixo + QStringLiteral("horabasedia"));
    }
    // The general times are checked before the day kinds, which follow in DiasHorario order. The
    // first refusal stops the save's own checks and answers false.
    if (!VerificaHorasGerais())
        return false;
    for (const TDiaHorario &d : DiasHorario())
        if (!VerificaHorarioDia(d))
            return false;
    return true;
}


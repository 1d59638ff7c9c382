/*
 * Describes the parameter-set register, whose form spans three tabs (Extras/Faltas, Atraso / Dsr /
 * Noturno, Banco de Horas), and adds the module's own behaviour. Small helpers build integer, time
 * and check fields; campos lists every field in display order with its tab, group and whether it
 * shares the line of the field before. The module fills empty base values when the window opens
 * and, on save, checks the two minute tolerances and asks before saving an absence tolerance with
 * no Após Período ticked.
 */
#include "timekeeping/cadastros/rep_parametro.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "timekeeping/engine/somahoras.h"

namespace {

// Also passed to guarded, so ParametrosBase runs under this module and table name.
const QString kModulo = QStringLiteral("Parâmetro");
const QString kTabela = QStringLiteral("repparametros");

const QString kExtras = QStringLiteral("Extras/Faltas");
const QString kDsr = QStringLiteral("Atraso / Dsr / Noturno");
const QString kBanco = QStringLiteral("Banco de Horas");

// Integer fields accept digits only; mesmaLinha puts the field on the line of the previous one.
TCampoCadastro inteiro(const QString &coluna, const QString &titulo, const QString &aba, const QString &grupo,
                       bool mesmaLinha = false)
{
    return {.Coluna = coluna, .Titulo = titulo, .Tipo = tcInteiro, .SomenteNumeros = true, .Aba = aba,
            .Grupo = grupo, .MesmaLinha = mesmaLinha};
}

// Like inteiro but typed tcHora and without the digits-only flag.
TCampoCadastro hora(const QString &coluna, const QString &titulo, const QString &aba, const QString &grupo,
                    bool mesmaLinha = false)
{
    return {.Coluna = coluna, .Titulo = titulo, .Tipo = tcHora, .Aba = aba, .Grupo = grupo, .MesmaLinha = mesmaLinha};
}

// dica is passed as the field's Dica, empty by default; here only dsr_contarnosferiados sets one.
TCampoCadastro marca(const QString &coluna, const QString &titulo, const QString &aba, const QString &grupo,
                     bool mesmaLinha = false, const QString &dica = QString())
{
    return {.Coluna = coluna, .Titulo = titulo, .Tipo = tcCheck, .Aba = aba, .Grupo = grupo, .MesmaLinha = mesmaLinha,
            .Dica = dica};
}

// Fields appear in the order they are appended, and MesmaLinha true keeps a field on the line of
// the one before, so reordering these statements reshapes the tabs.
QList<TCampoCadastro> campos()
{
    QList<TCampoCadastro> c{
        {.Coluna = "codrepparametros", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
        {.Coluna = "descricao", .Titulo = "Nome", .Obrigatorio = true, .MesmaLinha = true}};

    // Extras/Faltas
    const QString tolerancia = QStringLiteral("Tolerância Por Período ");
    c << inteiro("extra_minutosparacontar", "Tolerância Extra", kExtras, tolerancia)
      << inteiro("faltas_contarfaltasapartir", "Tolerância Falta", kExtras, tolerancia, true);
    // The four periods side by side, before them and after them: the tab fits a laptop's screen.
    for (int i = 1; i <= 4; ++i)
        c << marca(QStringLiteral("extra_antesperiodo%1").arg(i), QStringLiteral("Antes Período %1").arg(i), kExtras,
                   tolerancia, i > 1);
    // i > 1 makes period 1 start a new line each time, so the Antes marks form one line of four
    // and the Após marks the next.
    for (int i = 1; i <= 4; ++i)
        c << marca(QStringLiteral("extra_aposperiodo%1").arg(i), QStringLiteral("Após Período %1").arg(i), kExtras,
                   tolerancia, i > 1);
    // The three overtime bands side by side.
    for (int e = 1; e <= 3; ++e) {
        // Within a band each Hora shares its Valor's line, giving three lines per band; e > 1 && v
        // == 1 puts the first field of bands 2 and 3 on the line of the band before, which sets
        // the three groups side by side.
        const QString grupo = QStringLiteral(" Extra %1 ").arg(e);
        for (int v = 1; v <= 3; ++v)
            c << inteiro(QStringLiteral("extra%1_valor%2").arg(e).arg(v), QStringLiteral("Valor %1").arg(v), kExtras,
                         grupo, e > 1 && v == 1)
              << hora(QStringLiteral("extra%1_hora%2").arg(e).arg(v), QStringLiteral("Hora %1").arg(v), kExtras, grupo,
                      true);
    }
    const QString tipo = QStringLiteral(" Tipo de Extra ");
    // The empty first item leaves a day's overtime type unset; the others are the choices 1, 2 and
    // 3.
    const QStringList tipos{QString(), "1", "2", "3"};
    const QList<QPair<QString, QString>> dias{{"segunda", "Segunda"}, {"terca", "Terça"},   {"quarta", "Quarta"},
                                              {"quinta", "Quinta"},   {"sexta", "Sexta"},   {"sabado", "Sábado"},
                                              {"domingo", "Domingo"}, {"feriado", "Feriado"}};
    // i % 2 == 1 pairs the eight days two per line: segunda with terça, quarta with quinta, sexta
    // with sábado, domingo with feriado.
    for (int i = 0; i < dias.size(); ++i)
        c << TCampoCadastro{.Coluna = "tipoextra_" + dias.at(i).first, .Titulo = dias.at(i).second, .Tipo = tcCombo,
                            .Itens = tipos, .Aba = kExtras, .Grupo = tipo, .MesmaLinha = i % 2 == 1};
    const QString geral = QStringLiteral("Extras/ Faltas Geral ");
    c << hora("extra_contarextraapartirde", "Extras a Partir", kExtras, geral)
      << hora("falta_contarfaltaapartirde", "Faltas a Partir", kExtras, geral, true)
      << marca("usarextraacumulado", "Usar Extra Acumulativo", kExtras, geral)
      << hora("extraacumuladoapartirde", "Acumular a Partir", kExtras, geral, true)
      << marca("extraacumuladocomotrabalhada", "Como Trabalhada", kExtras, geral, true);
    // porcextra1 to porcextra3 share one line, and usarporcextra follows on that same line.
    for (int i = 1; i <= 3; ++i)
        c << TCampoCadastro{.Coluna = QStringLiteral("porcextra%1").arg(i), .Titulo = QStringLiteral("% de Extras %1").arg(i),
                            .Tipo = tcDecimal, .SomenteNumeros = true, .Aba = kExtras, .Grupo = geral,
                            .MesmaLinha = i > 1};
    c << marca("usarporcextra", "Usar % de Extra", kExtras, geral, true);

    // Atraso / Dsr / Noturno
    const QString dsr = QStringLiteral(" DSR ");
    c << hora("dsr_somarhoras", "DSR Somar Horas ", kDsr, dsr)
      << hora("dsr_descontaraofaltarnasemana", "Descontar ao Faltar", kDsr, dsr, true)
      << TCampoCadastro{.Coluna = "dsr_ultimodiadasemana", .Titulo = "Último Dia da Semana", .Tipo = tcCombo,
                        .Itens = {"", "Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sabado"},
                        .Aba = kDsr, .Grupo = dsr}
      << marca("dsr_contarnosferiados", "Somar Feriados como DSR No Espelho de Ponto", kDsr, dsr, false,
               "Quando tiver um feriado no mês o sistema irá calcular esse feriado como DSR no espelho de ponto")
      << marca("espelho_mostrardsrdescontar", "Exibir DSR a Descontar no Espelho", kDsr, dsr)
      << marca("naosomardsremdiasdeferias", "Não Somar DSR nos Dias do Colaborador em Férias", kDsr, dsr);
    // Beside the DSR group.
    const QString noturno = QStringLiteral(" Hora Noturna ");
    // Its first field joins the DSR group's line, placing the night-hour group beside it; start
    // and end each take a line of their own.
    c << hora("noturno_valorhora", "Valor Hora Noturna", kDsr, noturno, true)
      << hora("noturno_iniciohora", "Início Hora Nortuna", kDsr, noturno)
      << hora("noturno_finalhora", "Fim Hora Noturna", kDsr, noturno);
    const QString opcoes = QStringLiteral(" Opções ");
    // Thirteen options laid out two per line by i % 2; the titles hold accented text and go
    // through fromUtf8, while the ASCII column names go through fromLatin1.
    const QList<QPair<const char *, const char *>> marcas{
        {"compensacao_compensarfaltaeextramesmodia", "Compensar Faltas e Extras No Mesmo Dia"},
        {"feriado_exibirsomenteponto", "Exibir Somente Pontos em Feriados"},
        {"feriado_usarcargahorariasemfalta", "Usar Carga Horária Sem Falta em Feriados"},
        {"folgatrabalhadacomnormaleextra", "Pontos -  Folga Com Hora Trabalhada e Extra"},
        {"espelho_exibirapenashorastotais", "Exibir Somente Horas Totais "},
        {"espelho_manterfaltasextras", "Manter Faltas e Extras"},
        {"espelhometodo2pontos", "Calcular Método 2 Pontos"},
        {"naoexibirabonogerenciamento", "Não Exibir Abonar"},
        {"naoexibirdesconsiderados", "Não Exibir Desconsiderados"},
        {"exibirtotaltrabalhadocomextra", "Exibir Total Trabalhado Com Ex"},
        {"naoexbirvaloresbancohoraespelho", "Não Exbir Valores B.H. Espelho"},
        {"computarpontosmesmoemferiados", "Calcular Ponto Em Feriados"},
        {"naoexibirjustificativasespelhoresumido", "Não Exibir Just. Espelho Resumido"}};
    for (int i = 0; i < marcas.size(); ++i)
        c << marca(QString::fromLatin1(marcas.at(i).first), QString::fromUtf8(marcas.at(i).second), kDsr, opcoes,
                   i % 2 == 1);

    // Banco de Horas
    const QString banco = QStringLiteral(" Banco de Horas ");
    // The amount first, then the choice of what happens to the overtime beyond it.
    c << marca("bancohoras_utilizabancodehoras", "Utilizar Banco de Horas", kBanco, banco)
      << hora("bancohoras_jogarnobancodehorasapos", "Horas", kBanco, banco)
      << TCampoCadastro{.Coluna = "bancohoras_tipooperacaoextra", .Titulo = "Operação", .Tipo = tcRadio,
                        .Itens = {"Jogar no Banco de Horas Após", "Jogar Como Hora Extra Após"}, .Valores = {"B", "E"},
                        .Aba = kBanco, .Grupo = banco}
      << hora("bancohoras_descontarapartir", "Descontar do Banco a Partir De", kBanco, banco)
      << TCampoCadastro{.Coluna = "bancohoras_percentualextra", .Titulo = "Multiplicar O Extra Por", .Tipo = tcCombo,
                        .Itens = {"", "Valor 1", "Valor 2", "Valor 3"}, .Valores = {"", "1", "2", "3"},
                        .Aba = kBanco, .Grupo = banco}
      << marca("folgatrabalhadacomobh", "Contar Folga Trabalhada Como BH", kBanco, banco)
      << marca("utilizardatainicialbh", "Utilizar Data Inicial", kBanco, banco)
      << TCampoCadastro{.Coluna = "bh_datbancoinicialpadrao", .Titulo = "Data Inicial", .Tipo = tcData,
                        .Aba = kBanco, .Grupo = banco, .MesmaLinha = true}
      << marca("naoenviarfaltabancohoras", "Não Enviar Falta Automática no Banco de Horas", kBanco, banco)
      << marca("utilizarsaldobancodehorasfinal", "Utilizar Saldo Banco de Horas Final", kBanco, banco);
    // Built on each call; DescricaoParametro calls it once, when its static description is made.
    return c;
}

// Null, or text that HoraEmBranco takes as blank once trimmed; used both for the base times and
// for falta_contarfaltaapartirde on save.
bool vazio(const QVariant &v)
{
    return v.isNull() || HoraEmBranco(v.toString().trimmed());
}

// A tolerance in minutes: empty, or 0 to 59.
bool toleranciaValida(DataSet *t, const QString &coluna)
{
    // A null value passes, so an unfilled tolerance is allowed; any other value goes through
    // toInt, and text that does not convert gives 0, which also passes.
    const QVariant v = t->value(coluna);
    if (v.isNull())
        return true;
    const int minutos = v.toInt();
    if (minutos >= 0 && minutos <= 59)
        return true;
    // The alert names the field by its label, e.g. "Tolerância Extra deve estar entre 0 e 59
    // minutos!"; 75 or -1 fail here while 0 and 59 pass.
    MostrarAlerta(t->fieldByName(coluna).label() + QStringLiteral(" deve estar entre 0 e 59 minutos!"), TAPressioneESC);
    return false;
}

} // namespace

const TDescricaoCadastro &DescricaoParametro()
{
    // The list also fetches four hidden columns, so those values are available in the list rows
    // without loading the full record.
    static const QString lista = QStringLiteral(
        "select rp.codrepparametros, rp.descricao, rp.utilizardatainicialbh, rp.gerais_pontosmesatualpadrao, "
        "rp.gerais_pontostotalfaltasextras, rp.bh_datbancoinicialpadrao from repparametros rp");
    // Unlike the list, the record query takes every column, which the form's many fields need;
    // history keeps descriptions up to 100 characters.
    static const TDescricaoCadastro d{
        .Nomes = {"TREP_Parametro", "TDMREP_Parametro", "QListaREP_Parametro", "DSListaREP_Parametro",
                  "TabREP_Parametro", "QPesquisaREP_Parametro", "QListaLoockupREP_Parametro",
                  "DSListaLoockupREP_Parametro", "QHistoricoRegistroREP_Parametro", "TabConfiguracaoREP_Parametro",
                  "TFListaREP_Parametro", "TFCadastroREP_Parametro", "TFPesquisaREP_Parametro",
                  "TFHistoricoREP_Parametro"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepparametros", .Titulo = "Parâmetro",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = lista,
        .SqlRegistro = "select rp.* from repparametros rp where rp.codrepparametros = :codrepparametros",
        .SqlPesquisa = "select rp.codrepparametros, rp.descricao from repparametros rp",
        .SqlLookup = "select rp.codrepparametros, rp.descricao from repparametros rp order by rp.descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repparametros", "codrepparametros", "descricao", 100),
        .CampoHistorico = "descricao", .TamanhoHistorico = 100,
        .Colunas = {{"codrepparametros", "Código"},
                    {"descricao", "Nome"},
                    {.name = "utilizardatainicialbh", .label = "Utilizar Data Inicial", .visible = false},
                    {.name = "gerais_pontosmesatualpadrao", .label = "Pontos Mês Atual", .visible = false},
                    {.name = "gerais_pontostotalfaltasextras", .label = "Pontos Total Faltas e Extras", .visible = false},
                    {.name = "bh_datbancoinicialpadrao", .label = "Data Inicial Banco de Horas", .visible = false}},
        .Campos = campos(),
    };
    return d;
}

TREP_Parametro::TREP_Parametro(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoParametro(), std::move(janelas), db)
{
}

// ParametrosBase runs before the pattern's ChamaCadastro, so it changes the record only if that
// record is already in edit state at this point.
void TREP_Parametro::ChamaCadastro(DataSource *ListaChamada)
{
    CriarDM();
    ParametrosBase();
    TModuloCadastro::ChamaCadastro(ListaChamada);
}

void TREP_Parametro::ParametrosBase()
{
    // Also callable on its own, so it makes sure the data module exists before reading DM()->Tab.
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ParametrosBase"), [&] {
        DataSet *t = DM()->Tab;
        // A record not in edit state is left untouched, so browsing never writes base values into
        // a stored set.
        if (!t->isEditing())
            return;
        const QList<QPair<QString, QString>> base{{"dsr_somarhoras", "08:00"},
                                                  {"noturno_valorhora", "52:30"},
                                                  {"noturno_iniciohora", "22:00"},
                                                  {"noturno_finalhora", "05:00"}};
        // Only empty fields are filled: a stored "21:00" start is kept, while a null or blank one
        // becomes "22:00".
        for (const auto &[coluna, valor] : base)
            if (vazio(t->value(coluna)))
                t->setValue(coluna, valor);
    });
}

bool TREP_Parametro::ConfirmacoesProprias()
{
    DataSet *t = DM()->Tab;
    // Both tolerances are checked before anything else; the first invalid one shows its alert and
    // stops the save.
    if (!toleranciaValida(t, QStringLiteral("extra_minutosparacontar"))
        || !toleranciaValida(t, QStringLiteral("faltas_contarfaltasapartir")))
        return false;
    // An absence tolerance counts as set when Faltas a Partir holds a time or Tolerância Falta is
    // at least 1; e.g. 0 with a blank time does not count.
    const bool tolerancia = !vazio(t->value(QStringLiteral("falta_contarfaltaapartirde")))
                            || t->value(QStringLiteral("faltas_contarfaltasapartir")).toInt() >= 1;
    bool apos = false;
    // apos turns true if any of the four Após Período marks is ticked; an unticked or null mark
    // reads as false.
    for (int i = 1; i <= 4; ++i)
        apos = apos || t->value(QStringLiteral("extra_aposperiodo%1").arg(i)).toBool();
    // The answer to the yes/no question becomes the result, so it alone decides whether the save
    // goes on.
    if (tolerancia && !apos)
        return MostrarAlerta(QStringLiteral("Informado Tolerância Falta Por Período sem selecionar Após de um Período! "
                                            "Deseja Gravar mesmo assim?"),
                             TASimNao);
    return true;
}

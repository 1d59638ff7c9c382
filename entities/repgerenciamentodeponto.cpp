/*
 * Maps one employee's day record onto table repgerenciamentodeponto (alias rg). The record has up
 * to ten punch slots, each with its text, type, key, repeated flag, and the punch's own clock,
 * mobile type, date, time and type. The last five come through ten left joins to repafdregistro3,
 * aliased ra1 to ra10. The map is built once, inside an immediately run lambda, with helper
 * lambdas and macros that expand once per slot. getDiaHorario, MinutosDSR and MinutosFalta derive
 * values from the loaded text fields only.
 */
#include "entities/repgerenciamentodeponto.h"

#include "core/base/funcoesuteis.h"

// Expands X once for each slot from 1 to 10. For example, PRX_PONTO(3) becomes texto("Ponto3",
// &T::Ponto3, 5).
#define PRX_DEZ(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10)

const vx::MapaVx &TRepGerenciamentoDePonto::Mapeamento()
{
    using namespace vx;
    using T = TRepGerenciamentoDePonto;
    // Running a lambda lets the map be built with a loop and local helpers while the result stays
    // a const static built once.
    static const MapaVx mapa = [] {
        QString joins;
        // For n = 4 this adds " left join repafdregistro3 ra4 on ra4.codrepafdregistro3 =
        // rg.codponto4 ". Because these are left joins, a day with empty slots is still returned.
        // Since every ra table has the same column names, each joined field is renamed with its
        // slot number, as in horaponto4.
        for (int n = 1; n <= 10; ++n)
            joins += QStringLiteral(" left join repafdregistro3 ra%1 on ra%1.codrepafdregistro3 = rg.codponto%1 ").arg(n);
        ConstrutorMapa<T> c(Tabela("repgerenciamentodeponto", "", "rg"), RelacionamentoPg(joins));
        c.NomeQualificado(QStringLiteral("DTO.RepGerenciamentoDePonto.TRepGerenciamentoDePonto"));
        // Builds a Campo for a column of rg, with the MySQL name left empty.
        auto rg = [](const char *coluna) { return Campo(QString::fromLatin1(coluna), QString(), QStringLiteral("rg")); };
        // The column name is the property name in lower case, so "Justificativaabono" reads
        // justificativaabono, with the given width.
        auto texto = [&](const char *nome, QString T::*m, int largura) {
            c.Propriedade(nome, m, rg(QByteArray(nome).toLower().constData()), FormatField(largura, 0));
        };
        auto simples = [&](const char *nome, auto m) { c.Propriedade(nome, m, rg(QByteArray(nome).toLower().constData())); };
        // The key is added directly because neither helper passes the PKPg flag.
        c.Propriedade("Codrepgerenciamentodeponto", &T::Codrepgerenciamentodeponto, rg("codrepgerenciamentodeponto"),
                      PKPg);
        simples("Datahorainsercao", &T::Datahorainsercao);
        simples("Data", &T::Data);
        texto("Dia", &T::Dia, 3);
#define PRX_PONTO(N) texto("Ponto" #N, &T::Ponto##N, 5);
        PRX_DEZ(PRX_PONTO)
        simples("Abonar", &T::Abonar);
        texto("Justificativaabono", &T::Justificativaabono, 80);
        texto("Horasnoturnas", &T::Horasnoturnas, 5);
        texto("Horasnormais", &T::Horasnormais, 5);
        simples("Codrepfuncionario", &T::Codrepfuncionario);
#define PRX_TIPO(N) texto("Tipo" #N, &T::Tipo##N, 1);
        PRX_DEZ(PRX_TIPO)
        simples("Ferias", &T::Ferias);
        texto("Faltas", &T::Faltas, 15);
        texto("Extras", &T::Extras, 15);
        texto("Totalfalta", &T::Totalfalta, 15);
        texto("Totalextra", &T::Totalextra, 15);
        texto("Total", &T::Total, 15);
        simples("Trabalhada", &T::Trabalhada);
#define PRX_CODPONTO(N) simples("Codponto" #N, &T::Codponto##N);
        PRX_DEZ(PRX_CODPONTO)
        simples("Trabalha", &T::Trabalha);
        texto("Normal", &T::Normal, 15);
        texto("Dsr", &T::Dsr, 15);
        texto("Totalnormal", &T::Totalnormal, 15);
        texto("Totaldsr", &T::Totaldsr, 15);
        simples("Naoenviarfaltabancohoras", &T::Naoenviarfaltabancohoras);
#define PRX_REPETIDO(N) simples("Repetido" #N, &T::Repetido##N);
        PRX_DEZ(PRX_REPETIDO)
        // tipomobile is text on the server: anything but a whole number reads 0
#define PRX_CODREP(N)                                                                                              \
    c.Propriedade("CodRep" #N, &T::CodRep##N, Campo("codrep", "", "ra" #N), AliasCampo("codrep" #N));
#define PRX_TIPOMOBILE(N)                                                                                          \
    c.Propriedade("TipoMobile" #N, &T::TipoMobile##N, Campo("tipomobile", "", "ra" #N), AliasCampo("tipomobile" #N));
#define PRX_DATAPONTO(N)                                                                                           \
    c.Propriedade("DataPonto" #N, &T::DataPonto##N, Campo("datamarcacao", "", "ra" #N), AliasCampo("dataponto" #N));
#define PRX_HORAPONTO(N)                                                                                           \
    c.Propriedade("HoraPonto" #N, &T::HoraPonto##N, Campo("horamarcacao", "", "ra" #N), AliasCampo("horaponto" #N));
#define PRX_TIPOPONTO(N)                                                                                           \
    c.Propriedade("TipoPonto" #N, &T::TipoPonto##N, Campo("tipo", "", "ra" #N), AliasCampo("tipoponto" #N));
        PRX_DEZ(PRX_CODREP)
        PRX_DEZ(PRX_TIPOMOBILE)
        PRX_DEZ(PRX_DATAPONTO)
        PRX_DEZ(PRX_HORAPONTO)
        PRX_DEZ(PRX_TIPOPONTO)
#undef PRX_PONTO
#undef PRX_TIPO
#undef PRX_CODPONTO
#undef PRX_CODREP
#undef PRX_TIPOMOBILE
#undef PRX_DATAPONTO
#undef PRX_HORAPONTO
#undef PRX_TIPOPONTO
#undef PRX_REPETIDO
#undef PRX_DEZ
        return MapaVx(c);
    }();
    return mapa;
}

// Turns the three-letter Dia into the day enum by its position in nomes; for example, "qua" gives
// 3.
TcDiaHorario TRepGerenciamentoDePonto::getDiaHorario() const
{
    // The cast relies on the enum's first seven values following this order, starting at Sunday.
    static const char *const nomes[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sab"};
    // The match is exact and case-sensitive, so "Seg" finds nothing.
    for (int i = 0; i < 7; ++i)
        if (Dia == QLatin1String(nomes[i]))
            return static_cast<TcDiaHorario>(i);
    // An empty or unknown Dia gives Sunday, the same as "dom".
    return cdhDomingo;
}

int TRepGerenciamentoDePonto::MinutosDSR() const
{
    // Converts the day's DSR text through HoraParaMinutos; the member itself is left unchanged.
    return HoraParaMinutos(Dsr);
}

int TRepGerenciamentoDePonto::MinutosFalta() const
{
    // Converts the day's absence text through HoraParaMinutos.
    return HoraParaMinutos(Faltas);
}

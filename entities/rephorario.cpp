/*
 * Maps the work-schedule entity to table rephorario and reads one day kind's columns by weekday. A
 * table of member pointers, one entry per day kind, lets both the column mapping and the per-day
 * getters walk each day's members without naming them one by one. Mapeamento builds the column map
 * once, adding properties in this order: the fixed columns, then each day's check box, two flags
 * and nine hour texts, then Horista, every day's ent4, every day's sai4 and the fourth period. The
 * getters index the same table with the TcDiaHorario value.
 */
#include "entities/rephorario.h"

#include "core/base/funcoesuteis.h"

#include <QByteArray>

namespace {

using T = TRepHorario;

// The members of one day kind, in the order of its columns.
struct MembrosDia
{
    // The member prefix, which is also the column prefix once lower-cased: Domingo plus "ent1"
    // becomes the column domingoent1.
    const char *nome;
    bool T::*dia;
    bool T::*pasai1;
    bool T::*paent2;
    QString T::*horas[9]; // ent1, sai1, ent2, sai2, ent3, sai3, chcan, chn, horabasedia
    QString T::*ent4;
    QString T::*sai4;
};

// The suffixes follow the order of MembrosDia::horas, so kSufixosHoras[i] names the column of
// horas[i], and the constants below index both arrays.
const char *const kSufixosHoras[9] = {"ent1", "sai1", "ent2", "sai2", "ent3", "sai3", "chcan", "chn", "horabasedia"};
enum { kEnt1 = 0, kChcan = 6, kChn = 7, kHorabasedia = 8 };

// Builds one MembrosDia from a day prefix. #D gives the name text, and D## pastes the member names
// that the header's day macro declares.
#define PRX_MEMBROS_DIA(D)                                                                                     \
    MembrosDia                                                                                                 \
    {                                                                                                          \
        #D, &T::D, &T::D##pasai1, &T::D##paent2,                                                               \
            {&T::D##ent1, &T::D##sai1, &T::D##ent2, &T::D##sai2, &T::D##ent3, &T::D##sai3, &T::D##chcan,       \
             &T::D##chn, &T::D##horabasedia},                                                                  \
            &T::D##ent4, &T::D##sai4                                                                           \
    }

// The eight day kinds in column order; the first seven in the order of TcDiaHorario.
const MembrosDia kDias[8] = {PRX_MEMBROS_DIA(Domingo), PRX_MEMBROS_DIA(Segunda), PRX_MEMBROS_DIA(Terca),
                             PRX_MEMBROS_DIA(Quarta),  PRX_MEMBROS_DIA(Quinta),  PRX_MEMBROS_DIA(Sexta),
                             PRX_MEMBROS_DIA(Sabado),  PRX_MEMBROS_DIA(Feriado)};

#undef PRX_MEMBROS_DIA

// Relies on TcDiaHorario's enumerators running 0 to 6 in kDias order. Feriado, at index 7, is
// reached only by looping over kDias and never through a TcDiaHorario.
const MembrosDia &DiaDe(TcDiaHorario d)
{
    return kDias[static_cast<int>(d)];
}

// Removes only space characters, not tabs: " 08 : 00" becomes "08:00".
QString SemBrancos(const QString &t)
{
    return QString(t).remove(QLatin1Char(' '));
}

} // namespace

const vx::MapaVx &TRepHorario::Mapeamento()
{
    using namespace vx;
    // The lambda runs only on the first call, and every later call returns the same static map.
    static const MapaVx mapa = [] {
        ConstrutorMapa<T> c(Tabela("rephorario", "", "rh"));
        c.NomeQualificado(QStringLiteral("DTO.RepHorario.TRepHorario"));
        // Columns are the lower-case property names, without table alias.
        auto texto = [&](const QByteArray &nome, QString T::*m, int largura) {
            // The property name is the member name as given and the column is its lower-case form:
            // "Segundaent1" maps to column segundaent1, with largura and 0 passed to FormatField.
            c.Propriedade(nome.constData(), m, Campo(QString::fromLatin1(nome).toLower()), FormatField(largura, 0));
        };
        auto booleano = [&](const QByteArray &nome, bool T::*m) {
            c.Propriedade(nome.constData(), m, Campo(QString::fromLatin1(nome).toLower()));
        };
        // The key is the only property given PKPg. It is added without the texto helper, so it
        // gets no FormatField.
        c.Propriedade("Codrephorario", &T::Codrephorario, Campo("codrephorario"), PKPg);
        texto("Identificacao", &T::Identificacao, 60);
        texto("P1entrada", &T::P1entrada, 5);
        texto("P1saida", &T::P1saida, 5);
        texto("P2entrada", &T::P2entrada, 5);
        texto("P2saida", &T::P2saida, 5);
        texto("P3entrada", &T::P3entrada, 5);
        texto("P3saida", &T::P3saida, 5);
        texto("Cargahorariadiariadiurna", &T::Cargahorariadiariadiurna, 5);
        texto("Cargahorariadiarianoturna", &T::Cargahorariadiarianoturna, 5);
        texto("Valorhoranoturna", &T::Valorhoranoturna, 5);
        texto("Iniciohoranoturna", &T::Iniciohoranoturna, 5);
        texto("Fimhoranoturna", &T::Fimhoranoturna, 5);
        texto("Cabecalhoan", &T::Cabecalhoan, 5);
        texto("Cabecalhoch", &T::Cabecalhoch, 5);
        texto("Cabecalhochan", &T::Cabecalhochan, 5);
        booleano("Horabaseaf", &T::Horabaseaf);
        texto("Horabase", &T::Horabase, 5);
        // For each of the eight day kinds, in kDias order, adds the check box, the two flags and
        // the nine hour texts. The ent4 and sai4 members are added later in loops of their own, so
        // every day's ent4 comes before any sai4.
        for (const MembrosDia &d : kDias) {
            const QByteArray dia(d.nome);
            booleano(dia, d.dia);
            booleano(dia + "pasai1", d.pasai1);
            booleano(dia + "paent2", d.paent2);
            for (int i = 0; i < 9; ++i)
                texto(dia + kSufixosHoras[i], d.horas[i], 5);
        }
        booleano("Horista", &T::Horista);
        for (const MembrosDia &d : kDias)
            texto(QByteArray(d.nome) + "ent4", d.ent4, 5);
        for (const MembrosDia &d : kDias)
            texto(QByteArray(d.nome) + "sai4", d.sai4, 5);
        texto("P4entrada", &T::P4entrada, 5);
        texto("P4saida", &T::P4saida, 5);
        return MapaVx(c);
    }();
    return mapa;
}

int TRepHorario::ChTotalByDia(TcDiaHorario Dia) const
{
    // Reads horas[kChcan] of the weekday's entry and converts it with HoraParaMinutos, leaving the
    // blanks in.
    return HoraParaMinutos(this->*(DiaDe(Dia).horas[kChcan]));
}

QString TRepHorario::GetChn(TcDiaHorario Dia) const
{
    // Returned as stored, without the blank removal that GetEnt1 and GetHoraBaseDia apply.
    return this->*(DiaDe(Dia).horas[kChn]);
}

QString TRepHorario::GetEnt1(TcDiaHorario Dia) const
{
    return SemBrancos(this->*(DiaDe(Dia).horas[kEnt1]));
}

QString TRepHorario::GetHoraBaseDia(TcDiaHorario Dia) const
{
    return SemBrancos(this->*(DiaDe(Dia).horas[kHorabasedia]));
}

/*
 * Turns each AEJ enumeration value into its one-character code by indexing a string table that
 * holds one entry per enumerator, in declaration order. A value outside its table gives an empty
 * QString.
 */
#include "collection/legal/kpponto_conversao.h"

#include <iterator>

namespace {

// N is the length of the table passed in, so each enumeration is bounds-checked against its own
// table. For example, TtpMarc value 1 gives "S", and value 3 gives an empty string.
template <size_t N>
QString Codigo(const char *const (&tabela)[N], int v)
{
    return v >= 0 && size_t(v) < N ? QString::fromLatin1(tabela[v]) : QString();
}

const char *const kIdtEmpregador[] = {"1", "2"};
const char *const kTpRep[] = {"1", "2", "3"};
const char *const kTpMarc[] = {"E", "S", "D"};
const char *const kFonteMarc[] = {"O", "I", "P", "X", "T"};
const char *const kAusenOuComp[] = {"1", "2", "3", "4"};
const char *const kIdtDesenv[] = {"1", "2"};

} // namespace

QString EnumeradoParaStr(TtpIdtEmpregador v) { return Codigo(kIdtEmpregador, v); }
QString EnumeradoParaStr(TtpRep v) { return Codigo(kTpRep, v); }
QString EnumeradoParaStr(TtpMarc v) { return Codigo(kTpMarc, v); }
QString EnumeradoParaStr(TfonteMarc v) { return Codigo(kFonteMarc, v); }
QString EnumeradoParaStr(TtipoAusenOuComp v) { return Codigo(kAusenOuComp, v); }
QString EnumeradoParaStr(TtpIdtDesenv v) { return Codigo(kIdtDesenv, v); }

/*
 * Maps the clock model enumeration to and from text through one table indexed by the enumerator's
 * value. It strips an employer's document numbers of separators and then of leading zeros. It also
 * finds a user in a user list by PIS.
 */
#include "devices/model/tavinorrepschema.h"

#include "devices/model/rotinasbytes.h"

#include <array>

namespace {

struct NomeModelo {
    const char *enumerador;
    const char *marca; // brand text of the vendor-library models
};

// Row i holds the names of enumerator value i, so the rows must stay in the enum's order. Rows
// with a null brand match on the enumerator name only.
constexpr std::array<NomeModelo, 15> kModelos{{
    {"TcMNenhum", nullptr},
    {"TcMControlID", nullptr},
    {"TcMRWTech", nullptr},
    {"TcHenry", nullptr},
    {"TcProveu", nullptr},
    {"TcMRW_Card", "POINTLine 1510 Card"},
    {"TcMRW_BIOProx", "POINTLine 1510 BIOProx"},
    {"TcMRW_Duo_Card", "POINTLine 1510 Duo Card"},
    {"TcMRW_Duo_Card_Bio", "POINTLine 1510 Duo Card Bio"},
    {"TcMRW_Prox_S", "POINTLine 1510 Prox-S"},
    {"TcMRW_BioProx_S", "POINTLine 1510 BioProx-S"},
    {"TcMRW_BioProx_BS", "POINTLine 1510 BioProx-BS"},
    {"TcMRW_Bio_MBC", "POINTLine 1510 Bio-MBC"},
    {"TcMRW_BioProx_BC", "POINTLine 1510 BioProx-BC"},
    {"TcMRW_BioProx_C", "POINTLine 1510 BioProx-C"},
}};

}

TModeloREP StrToModeloREP(const QString &texto)
{
    // The first matching row wins and its index is the result; e.g. "POINTLine 1510 Card" matches
    // row 5 and gives TcMRW_Card.
    for (size_t i = 0; i < kModelos.size(); ++i) {
        if (texto == QLatin1String(kModelos[i].enumerador)
            || (kModelos[i].marca && texto == QLatin1String(kModelos[i].marca)))
            return static_cast<TModeloREP>(i);
    }
    return TcMNenhum;
}

QString ModeloREPParaNome(TModeloREP modelo)
{
    const size_t i = static_cast<size_t>(modelo);
    // A value past the table, such as a stored byte above 14, gives an empty string instead of an
    // index outside the array.
    return i < kModelos.size() ? QLatin1String(kModelos[i].enumerador) : QString();
}

QString TEmpregador::CNPJCPFFormatadozero() const
{
    return RemoverSeparadores(CNPJCPF);
}

QString TEmpregador::CNPJCPFFormatado() const
{
    return RemoverZerosEsquerda(CNPJCPFFormatadozero());
}

QString TEmpregador::CPFFormatadozero() const
{
    return RemoverSeparadores(CPF);
}

QString TEmpregador::CPFFormatado() const
{
    return RemoverZerosEsquerda(CPFFormatadozero());
}

bool TUsuarios::Cadastrado(const TUsuario &vUsuario, bool &vigual) const
{
    // When no user has the PIS, the result is false and vigual is left true.
    vigual = true;
    for (const TUsuario &u : *this) {
        if (u.pis != vUsuario.pis)
            continue;
        if (u.name != vUsuario.name || u.rfid != vUsuario.rfid || u.bars != vUsuario.bars
            || u.code != vUsuario.code || u.Matricula != vUsuario.Matricula
            || u.password != vUsuario.password || u.admin != vUsuario.admin)
            vigual = false;
        // Only the first user with a matching PIS is compared; later entries with the same PIS are
        // never looked at.
        return true;
    }
    return false;
}

/*
 * Turns the ACJEF model into numbered text lines: the header, the type 2 schedules, the type 3
 * details and the trailer, each built by the shared fixed-width helpers from the field tables
 * below. m_nsr is the running line number. The header starts it and each later part carries it on,
 * so the order of the Write calls sets the numbering. LimpaRegistros empties the model and starts
 * the count again.
 */
#include "collection/legal/kpponto_acjef.h"

#include "collection/legal/registrofixo.h"

using namespace KpPonto_ACJEF;

namespace {

// Each entry pairs a field of the record with its width; the type 2 line lists Campo03 to Campo07
// at 4 characters each.
const CampoFixo<TRegistro2, TTextoCurto> kRegistro2[] = {
    {&TRegistro2::Campo03, 4},
    {&TRegistro2::Campo04, 4},
    {&TRegistro2::Campo05, 4},
    {&TRegistro2::Campo06, 4},
    {&TRegistro2::Campo07, 4},
};

// The fields listed add up to 81 characters; Campo01 and Campo02 are left out of the table.
const CampoFixo<TRegistro3, TTextoCurto> kRegistro3[] = {
    {&TRegistro3::Campo03, 12}, // PIS
    {&TRegistro3::Campo04, 8},  // day
    {&TRegistro3::Campo05, 4},  // first entry
    {&TRegistro3::Campo06, 4},  // schedule code
    {&TRegistro3::Campo07, 4},  // daytime hours
    {&TRegistro3::Campo08, 4},  // night hours
    {&TRegistro3::Campo09, 4},  // overtime 1: hours, percentage, modality
    {&TRegistro3::Campo10, 4},
    {&TRegistro3::Campo11, 1},
    {&TRegistro3::Campo12, 4},  // overtime 2
    {&TRegistro3::Campo13, 4},
    {&TRegistro3::Campo14, 1},
    {&TRegistro3::Campo15, 4},  // overtime 3
    {&TRegistro3::Campo16, 4},
    {&TRegistro3::Campo17, 1},
    {&TRegistro3::Campo18, 4},  // overtime 4
    {&TRegistro3::Campo19, 4},
    {&TRegistro3::Campo20, 1},
    {&TRegistro3::Campo21, 4},  // absence and delay
    {&TRegistro3::Campo22, 1},  // sign of the balance
    {&TRegistro3::Campo23, 4},  // balance to compensate
};

} // namespace

TPonto_ACJEF::TPonto_ACJEF()
{
    LimpaRegistros();
}

void TPonto_ACJEF::LimpaRegistros()
{
    // New objects replace the old ones, so references taken earlier from Cabecalho() or the list
    // getters no longer point at this model's records.
    m_cabecalho = std::make_unique<TCabecalho>();
    m_registro2 = std::make_unique<TRegistro2List>();
    m_registro3 = std::make_unique<TRegistro3List>();
    m_trailer = std::make_unique<TTrailer>();
    m_nsr = 0;
}

QString TPonto_ACJEF::WriteCabecalho()
{
    return LinhaFixa(*this, ++m_nsr, "1", *m_cabecalho, kCabecalhoPeriodo<TCabecalho>);
}

QString TPonto_ACJEF::WriteRegistro2()
{
    return LinhasNumeradas(*this, m_nsr, "2", *m_registro2, kRegistro2);
}

QString TPonto_ACJEF::WriteRegistro3()
{
    return LinhasNumeradas(*this, m_nsr, "3", *m_registro3, kRegistro3);
}

QString TPonto_ACJEF::WriteTrailer()
{
    return LinhaNumerada(*this, ++m_nsr, "9");
}

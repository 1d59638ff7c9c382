#pragma once
#include "collection/legal/kptxtclass.h"
#include "collection/legal/textocurto.h"

// ACJEF of Portaria 1510: header, contractual schedules (type 2), one detail per employee and
// working day (type 3) and the trailer. Written only; there is no reader. The schedules' and
// details' fields keep their text inside the record (TTextoCurto): a month of a large company
// is tens of thousands of details, filled and freed without a text allocation per field.
namespace KpPonto_ACJEF {

struct TCabecalho
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09, Campo10;
};

struct TRegistro2
{
    bool RegistroValido = true;
    TTextoCurto Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07;
};

struct TRegistro3
{
    bool RegistroValido = true;
    TTextoCurto Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09, Campo10,
        Campo11, Campo12, Campo13, Campo14, Campo15, Campo16, Campo17, Campo18, Campo19, Campo20,
        Campo21, Campo22, Campo23;
};

struct TTrailer
{
    bool RegistroValido = true;
    QString Campo01, Campo02;
};

using TRegistro2List = TListaRegistros<TRegistro2>;
using TRegistro3List = TListaRegistros<TRegistro3>;

} // namespace KpPonto_ACJEF

class TPonto_ACJEF : public TKpTXTClass
{
public:
    TPonto_ACJEF();

    KpPonto_ACJEF::TCabecalho &Cabecalho() { return *m_cabecalho; }
    KpPonto_ACJEF::TRegistro2List &Registro2() { return *m_registro2; }
    KpPonto_ACJEF::TRegistro3List &Registro3() { return *m_registro3; }
    KpPonto_ACJEF::TTrailer &Trailer() { return *m_trailer; }
    int NSR() const { return m_nsr; }
    void setNSR(int valor) { m_nsr = valor; }

    void LimpaRegistros();
    QString WriteCabecalho();
    QString WriteRegistro2();
    QString WriteRegistro3();
    // The trailer takes the next number: every line of the file is numbered in sequence.
    QString WriteTrailer();

private:
    std::unique_ptr<KpPonto_ACJEF::TCabecalho> m_cabecalho;
    std::unique_ptr<KpPonto_ACJEF::TRegistro2List> m_registro2;
    std::unique_ptr<KpPonto_ACJEF::TRegistro3List> m_registro3;
    std::unique_ptr<KpPonto_ACJEF::TTrailer> m_trailer;
    int m_nsr = 0;
};

#pragma once
#include "collection/legal/kptxtclass.h"

// AFDT of Portaria 1510: header, one line per treated punch (type 2) and the trailer.
namespace KpPonto_AFDT {

struct TCabecalho
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09, Campo10;
};

struct TRegistro2
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09, Campo10;
};

struct TTrailer
{
    bool RegistroValido = true;
    QString Campo01, Campo02;
};

using TRegistro2List = TListaRegistros<TRegistro2>;

} // namespace KpPonto_AFDT

class TPonto_AFDT : public TKpTXTClass
{
public:
    TPonto_AFDT();

    KpPonto_AFDT::TCabecalho &Cabecalho() { return *m_cabecalho; }
    KpPonto_AFDT::TRegistro2List &Registro2() { return *m_registro2; }
    KpPonto_AFDT::TTrailer &Trailer() { return *m_trailer; }
    int NSR() const { return m_nsr; }
    void setNSR(int valor) { m_nsr = valor; }

    void LimpaRegistros();
    QString WriteCabecalho();
    QString WriteRegistro2();
    // The trailer takes the next number: every line of the file is numbered in sequence.
    QString WriteTrailer();

    // Reads an AFDT file (full name) into a new model owned by the caller; raises EKpErro
    // when the file cannot be read.
    static std::unique_ptr<TPonto_AFDT> ProcessarArquivo(const QString &Arquivo);

private:
    std::unique_ptr<KpPonto_AFDT::TCabecalho> m_cabecalho;
    std::unique_ptr<KpPonto_AFDT::TRegistro2List> m_registro2;
    std::unique_ptr<KpPonto_AFDT::TTrailer> m_trailer;
    int m_nsr = 0;
};

#pragma once
#include "collection/legal/kptxtclass.h"

// AFD of Portaria 1510: header, employer (type 2), punches (3), clock time adjustments (4),
// employee registrations (5) and the trailer with the counts.
namespace KpPonto_AFD {

struct TCabecalho
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09, Campo10, Campo11;
};

struct TRegistro2
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07, Campo08, Campo09;
};

struct TRegistro3
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05;
};

struct TRegistro4
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06;
};

struct TRegistro5
{
    bool RegistroValido = true;
    QString Campo01, Campo02, Campo03, Campo04, Campo05, Campo06, Campo07;
};

struct TTrailer
{
    bool RegistroValido = true;
    QString Campo01;
    int Campo02 = 0; // type 2 records
    int Campo03 = 0; // type 3 records
    int Campo04 = 0; // type 4 records
    int Campo05 = 0; // type 5 records
    QString Campo06;
};

// One line read into its record by the record's table (the caller checks the type in column
// 10), as the file reader does; a field past the end of the line comes out empty.
void LerLinha(const QString &linha, TCabecalho &r);
void LerLinha(const QString &linha, TRegistro2 &r);
void LerLinha(const QString &linha, TRegistro3 &r);
void LerLinha(const QString &linha, TRegistro4 &r);
void LerLinha(const QString &linha, TRegistro5 &r);

// One line of the record with the number given, by the record's table, ended by CR LF: for
// files that keep each punch's own NSR (the raw-punch AFD of the database).
QString EscreverLinha(const TKpTXTClass &w, qint64 numero, const TCabecalho &r);
QString EscreverLinha(const TKpTXTClass &w, qint64 numero, const TRegistro3 &r);

// Columns of a whole line of the record (the header's 232, the employer's 299, a punch's 34,
// a time adjustment's 34, an employee change's 87).
int LarguraLinha(const TCabecalho &);
int LarguraLinha(const TRegistro2 &);
int LarguraLinha(const TRegistro3 &);
int LarguraLinha(const TRegistro4 &);
int LarguraLinha(const TRegistro5 &);

// The record's columns as read, joined: the line cut to the record's own width.
QString TextoLinha(const TCabecalho &r);
QString TextoLinha(const TRegistro3 &r);

using TRegistro3List = TListaRegistros<TRegistro3>;
using TRegistro4List = TListaRegistros<TRegistro4>;
using TRegistro5List = TListaRegistros<TRegistro5>;

} // namespace KpPonto_AFD

class TPonto_AFD : public TKpTXTClass
{
public:
    TPonto_AFD();

    KpPonto_AFD::TCabecalho &Cabecalho() { return *m_cabecalho; }
    KpPonto_AFD::TRegistro2 &Registro2() { return *m_registro2; }
    KpPonto_AFD::TRegistro3List &Registro3() { return *m_registro3; }
    KpPonto_AFD::TRegistro4List &Registro4() { return *m_registro4; }
    KpPonto_AFD::TRegistro5List &Registro5() { return *m_registro5; }
    KpPonto_AFD::TTrailer &Trailer() { return *m_trailer; }
    int NSR() const { return m_nsr; }
    void setNSR(int valor) { m_nsr = valor; }

    void LimpaRegistros();
    QString WriteCabecalho();
    QString WriteRegistro2();
    QString WriteRegistro3();
    QString WriteRegistro4();
    QString WriteRegistro5();
    QString WriteTrailer();

    // Reads an AFD file (full name) into a new model owned by the caller. Raises EKpErro when
    // the file cannot be read or a trailer count is not a whole number; then nothing is returned.
    static std::unique_ptr<TPonto_AFD> ProcessarArquivo(const QString &Arquivo);

private:
    std::unique_ptr<KpPonto_AFD::TCabecalho> m_cabecalho;
    std::unique_ptr<KpPonto_AFD::TRegistro2> m_registro2;
    std::unique_ptr<KpPonto_AFD::TRegistro3List> m_registro3;
    std::unique_ptr<KpPonto_AFD::TRegistro4List> m_registro4;
    std::unique_ptr<KpPonto_AFD::TRegistro5List> m_registro5;
    std::unique_ptr<KpPonto_AFD::TTrailer> m_trailer;
    int m_nsr = 0;
};

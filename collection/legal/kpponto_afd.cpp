/*
 * Reads and writes the lines of an AFD, with each record type described by one table of field
 * widths (the columns after the line's number and type) that serves reading, writing, width and
 * joined text. TPonto_AFD holds one header, one employer record, lists of types 3 to 5 and a
 * trailer. Each Write method adds to the trailer's counts, so WriteTrailer comes after the records
 * it counts. ProcessarArquivo builds a new model from a file by each line's type character, while
 * the free functions work on one record and count nothing.
 */
#include "collection/legal/kpponto_afd.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/leitura.h"
#include "collection/legal/registrofixo.h"

using namespace KpPonto_AFD;

namespace {

// These widths add to 222; with the nine columns of number and the one of type they make the 232
// columns of a whole header line.
const CampoFixo<TCabecalho> kCabecalho[] = {
    {&TCabecalho::Campo03, 1},
    {&TCabecalho::Campo04, 14},
    {&TCabecalho::Campo05, 12},
    {&TCabecalho::Campo06, 150, BrancosADireita},
    {&TCabecalho::Campo07, 17},
    {&TCabecalho::Campo08, 8},
    {&TCabecalho::Campo09, 8},
    {&TCabecalho::Campo10, 8},
    {&TCabecalho::Campo11, 4},
};

const CampoFixo<TRegistro2> kRegistro2[] = {
    {&TRegistro2::Campo03, 8},
    {&TRegistro2::Campo04, 4},
    {&TRegistro2::Campo05, 1},
    {&TRegistro2::Campo06, 14},
    {&TRegistro2::Campo07, 12},
    {&TRegistro2::Campo08, 150, BrancosADireita},
    {&TRegistro2::Campo09, 100, BrancosADireita},
};

const CampoFixo<TRegistro3> kRegistro3[] = {
    {&TRegistro3::Campo03, 8},
    {&TRegistro3::Campo04, 4},
    {&TRegistro3::Campo05, 12},
};

const CampoFixo<TRegistro4> kRegistro4[] = {
    {&TRegistro4::Campo03, 8},
    {&TRegistro4::Campo04, 4},
    {&TRegistro4::Campo05, 8},
    {&TRegistro4::Campo06, 4},
};

const CampoFixo<TRegistro5> kRegistro5[] = {
    {&TRegistro5::Campo03, 8},
    {&TRegistro5::Campo04, 4},
    {&TRegistro5::Campo05, 1},
    {&TRegistro5::Campo06, 12},
    {&TRegistro5::Campo07, 52, BrancosADireita},
};

} // namespace

namespace KpPonto_AFD {

void LerLinha(const QString &linha, TCabecalho &r) { LerLinhaFixa(linha, r, kCabecalho); }
void LerLinha(const QString &linha, TRegistro2 &r) { LerLinhaFixa(linha, r, kRegistro2); }
void LerLinha(const QString &linha, TRegistro3 &r) { LerLinhaFixa(linha, r, kRegistro3); }
void LerLinha(const QString &linha, TRegistro4 &r) { LerLinhaFixa(linha, r, kRegistro4); }
void LerLinha(const QString &linha, TRegistro5 &r) { LerLinhaFixa(linha, r, kRegistro5); }

// The number comes from the caller, and neither m_nsr nor the trailer counts change, so lines
// written this way are not counted by WriteTrailer.
QString EscreverLinha(const TKpTXTClass &w, qint64 numero, const TCabecalho &r)
{
    return LinhaFixa(w, numero, "1", r, kCabecalho);
}

QString EscreverLinha(const TKpTXTClass &w, qint64 numero, const TRegistro3 &r)
{
    return LinhaFixa(w, numero, "3", r, kRegistro3);
}

int LarguraLinha(const TCabecalho &) { return LarguraFixa(kCabecalho); }
int LarguraLinha(const TRegistro2 &) { return LarguraFixa(kRegistro2); }
int LarguraLinha(const TRegistro3 &) { return LarguraFixa(kRegistro3); }
int LarguraLinha(const TRegistro4 &) { return LarguraFixa(kRegistro4); }
int LarguraLinha(const TRegistro5 &) { return LarguraFixa(kRegistro5); }

QString TextoLinha(const TCabecalho &r) { return CamposJuntos(r, kCabecalho); }
QString TextoLinha(const TRegistro3 &r) { return CamposJuntos(r, kRegistro3); }

} // namespace KpPonto_AFD

// Every part is built through LimpaRegistros, so the accessors, which dereference with no check,
// always find an object.
TPonto_AFD::TPonto_AFD()
{
    LimpaRegistros();
}

// Each assignment destroys the old part, so references taken earlier from Cabecalho(), Registro3()
// and the rest no longer point at live objects; the trailer counts and the NSR start again from
// zero.
void TPonto_AFD::LimpaRegistros()
{
    m_cabecalho = std::make_unique<TCabecalho>();
    m_registro2 = std::make_unique<TRegistro2>();
    m_registro3 = std::make_unique<TRegistro3List>();
    m_registro4 = std::make_unique<TRegistro4List>();
    m_registro5 = std::make_unique<TRegistro5List>();
    m_trailer = std::make_unique<TTrailer>();
    m_nsr = 0;
}

QString TPonto_AFD::WriteCabecalho()
{
    // The header carries no record number: its columns 1-9 are zeros.
    return LinhaFixa(*this, 0, "1", *m_cabecalho, kCabecalho);
}

QString TPonto_AFD::WriteRegistro2()
{
    // Numbered with the current NSR, which is not advanced; counted like any other record.
    ++m_trailer->Campo02;
    return LinhaFixa(*this, m_nsr, "2", *m_registro2, kRegistro2);
}

// Each call adds the list's size again, so writing the same list twice counts its records twice.
QString TPonto_AFD::WriteRegistro3()
{
    m_trailer->Campo03 += m_registro3->Count();
    return LinhasNumeradas(*this, m_nsr, "3", *m_registro3, kRegistro3);
}

QString TPonto_AFD::WriteRegistro4()
{
    m_trailer->Campo04 += m_registro4->Count();
    return LinhasNumeradas(*this, m_nsr, "4", *m_registro4, kRegistro4);
}

QString TPonto_AFD::WriteRegistro5()
{
    m_trailer->Campo05 += m_registro5->Count();
    return LinhasNumeradas(*this, m_nsr, "5", *m_registro5, kRegistro5);
}

// Columns: nine nines, then the counts of types 2 to 5 in nine columns each (starting at 10, 19,
// 28 and 37), then one "9" at column 46. These are the places ProcessarArquivo reads back.
QString TPonto_AFD::WriteTrailer()
{
    const TTrailer &t = *m_trailer;
    QString linha;
    linha += LFill("999999999", 9);
    linha += LFill(qint64(t.Campo02), 9);
    linha += LFill(qint64(t.Campo03), 9);
    linha += LFill(qint64(t.Campo04), 9);
    linha += LFill(qint64(t.Campo05), 9);
    linha += LFill("9", 1);
    return linha + QStringLiteral("\r\n");
}

std::unique_ptr<TPonto_AFD> TPonto_AFD::ProcessarArquivo(const QString &Arquivo)
{
    const QStringList linhas = LerLinhasArquivo(Arquivo);
    auto afd = std::make_unique<TPonto_AFD>();
    // A first pass counts the punch lines so the punch list can reserve room once before the
    // second pass fills it.
    int n3 = 0;
    for (const QString &l : linhas)
        if (TipoDaLinha(l) == u'3')
            ++n3;
    afd->m_registro3->reserve(n3);

    for (int numero = 0; numero < linhas.size(); ++numero) {
        const QString &l = linhas.at(numero);
        const QChar tipo = TipoDaLinha(l);
        // The model holds one header and one employer record, so a repeated line of either type
        // overwrites the fields of the first.
        if (tipo == u'1') {
            afd->m_cabecalho->RegistroValido = true;
            LerLinha(l, *afd->m_cabecalho);
        } else if (tipo == u'2') {
            afd->m_registro2->RegistroValido = true;
            LerLinha(l, *afd->m_registro2);
        } else if (tipo == u'3') {
            LerLinha(l, *afd->m_registro3->New());
        } else if (tipo == u'4') {
            LerLinha(l, *afd->m_registro4->New());
        } else if (tipo == u'5') {
            LerLinha(l, *afd->m_registro5->New());
        } else if (QStringView(l).left(9) == u"999999999") {
            TTrailer &t = *afd->m_trailer;
            t.Campo01 = Coluna(l, 1, 9);
            // Each count goes with the file name and the one-based line number; a count that is
            // not a whole number raises EKpErro and no model is returned.
            t.Campo02 = ContagemDoTrailer(l, 10, 2, Arquivo, numero + 1);
            t.Campo03 = ContagemDoTrailer(l, 19, 3, Arquivo, numero + 1);
            t.Campo04 = ContagemDoTrailer(l, 28, 4, Arquivo, numero + 1);
            t.Campo05 = ContagemDoTrailer(l, 37, 5, Arquivo, numero + 1);
            t.Campo06 = Coluna(l, 46, 1);
        }
    }
    return afd;
}

/*
 * Reads and writes the AFDT: the treated punches use one field-width table in both directions, and
 * the header uses the shared period-header table. The header and the trailer each take the next
 * value of m_nsr, so the Write methods run in file order after LimpaRegistros or setNSR.
 */
#include "collection/legal/kpponto_afdt.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/leitura.h"
#include "collection/legal/registrofixo.h"

using namespace KpPonto_AFDT;

namespace {

const CampoFixo<TRegistro2> kRegistro2[] = {
    {&TRegistro2::Campo03, 8},
    {&TRegistro2::Campo04, 4},
    {&TRegistro2::Campo05, 12},
    {&TRegistro2::Campo06, 17},
    {&TRegistro2::Campo07, 1},
    {&TRegistro2::Campo08, 2},
    {&TRegistro2::Campo09, 1},
    {&TRegistro2::Campo10, 100, BrancosADireita},
};

} // namespace

TPonto_AFDT::TPonto_AFDT()
{
    LimpaRegistros();
}

void TPonto_AFDT::LimpaRegistros()
{
    m_cabecalho = std::make_unique<TCabecalho>();
    m_registro2 = std::make_unique<TRegistro2List>();
    m_trailer = std::make_unique<TTrailer>();
    m_nsr = 0;
}

QString TPonto_AFDT::WriteCabecalho()
{
    // Pre-increment: from a fresh model (m_nsr 0) the header is numbered 1.
    return LinhaFixa(*this, ++m_nsr, "1", *m_cabecalho, kCabecalhoPeriodo<TCabecalho>);
}

QString TPonto_AFDT::WriteRegistro2()
{
    return LinhasNumeradas(*this, m_nsr, "2", *m_registro2, kRegistro2);
}

QString TPonto_AFDT::WriteTrailer()
{
    return LinhaNumerada(*this, ++m_nsr, "9");
}

// A line whose type is not 1, 2 or 9, and that does not begin with nine nines, is skipped; a
// repeated header overwrites the first.
std::unique_ptr<TPonto_AFDT> TPonto_AFDT::ProcessarArquivo(const QString &Arquivo)
{
    const QStringList linhas = LerLinhasArquivo(Arquivo);
    auto afdt = std::make_unique<TPonto_AFDT>();
    for (const QString &l : linhas) {
        const QChar tipo = TipoDaLinha(l);
        if (tipo == u'1') {
            afdt->m_cabecalho->RegistroValido = true;
            LerLinhaFixa(l, *afdt->m_cabecalho, kCabecalhoPeriodo<TCabecalho>);
        } else if (tipo == u'2') {
            LerLinhaFixa(l, *afdt->m_registro2->New(), kRegistro2);
        } else if (tipo == u'9' || QStringView(l).left(9) == u"999999999") {
            // The trailer is numbered like every other line; files of other programs may
            // still mark it with nines.
            afdt->m_trailer->Campo01 = Coluna(l, 1, 9);
            // Campo02 is column 10, the type column, which holds '9' on a numbered trailer.
            afdt->m_trailer->Campo02 = Coluna(l, 10, 1);
        }
    }
    return afdt;
}

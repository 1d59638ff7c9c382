#include "collection/legal/kpponto_afdt.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/leitura.h"

using namespace KpPonto_AFDT;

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
    const TCabecalho &r = *m_cabecalho;
    ++m_nsr;
    QString linha;
    linha.reserve(230);
    linha += LFill(qint64(m_nsr), 9);
    linha += LFill("1", 1);
    linha += LFill(r.Campo03, 1);
    linha += LFill(r.Campo04, 14);
    linha += LFill(r.Campo05, 12);
    linha += RFill(r.Campo06, 150);
    linha += LFill(r.Campo07, 8);
    linha += LFill(r.Campo08, 8);
    linha += LFill(r.Campo09, 8);
    linha += LFill(r.Campo10, 4);
    return linha + QStringLiteral("\r\n");
}

QString TPonto_AFDT::WriteRegistro2()
{
    QString out;
    out.reserve(m_registro2->Count() * 160);
    for (int i = 0; i < m_registro2->Count(); ++i) {
        const TRegistro2 &r = *m_registro2->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("2", 1);
        out += LFill(r.Campo03, 8);
        out += LFill(r.Campo04, 4);
        out += LFill(r.Campo05, 12);
        out += LFill(r.Campo06, 17);
        out += LFill(r.Campo07, 1);
        out += LFill(r.Campo08, 2);
        out += LFill(r.Campo09, 1);
        out += RFill(r.Campo10, 100);
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString TPonto_AFDT::WriteTrailer()
{
    ++m_nsr;
    return LFill(qint64(m_nsr), 9) + LFill("9", 1) + QStringLiteral("\r\n");
}

std::unique_ptr<TPonto_AFDT> TPonto_AFDT::ProcessarArquivo(const QString &Arquivo)
{
    const QStringList linhas = LerLinhasArquivo(Arquivo);
    auto afdt = std::make_unique<TPonto_AFDT>();
    for (const QString &l : linhas) {
        const QChar tipo = TipoDaLinha(l);
        if (tipo == u'1') {
            TCabecalho &r = *afdt->m_cabecalho;
            r.RegistroValido = true;
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 1);
            r.Campo04 = Coluna(l, 12, 14);
            r.Campo05 = Coluna(l, 26, 12);
            r.Campo06 = Coluna(l, 38, 150);
            r.Campo07 = Coluna(l, 188, 8);
            r.Campo08 = Coluna(l, 196, 8);
            r.Campo09 = Coluna(l, 204, 8);
            r.Campo10 = Coluna(l, 212, 4);
        } else if (tipo == u'2') {
            TRegistro2 &r = *afdt->m_registro2->New();
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 8);
            r.Campo04 = Coluna(l, 19, 4);
            r.Campo05 = Coluna(l, 23, 12);
            r.Campo06 = Coluna(l, 35, 17);
            r.Campo07 = Coluna(l, 52, 1);
            r.Campo08 = Coluna(l, 53, 2);
            r.Campo09 = Coluna(l, 55, 1);
            r.Campo10 = Coluna(l, 56, 100);
        } else if (tipo == u'9' || QStringView(l).left(9) == u"999999999") {
            // The trailer is numbered like every other line; files of other programs may
            // still mark it with nines.
            afdt->m_trailer->Campo01 = Coluna(l, 1, 9);
            afdt->m_trailer->Campo02 = Coluna(l, 10, 1);
        }
    }
    return afdt;
}

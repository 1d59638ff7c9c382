#include "collection/legal/kpponto_acjef.h"

using namespace KpPonto_ACJEF;

TPonto_ACJEF::TPonto_ACJEF()
{
    LimpaRegistros();
}

void TPonto_ACJEF::LimpaRegistros()
{
    m_cabecalho = std::make_unique<TCabecalho>();
    m_registro2 = std::make_unique<TRegistro2List>();
    m_registro3 = std::make_unique<TRegistro3List>();
    m_trailer = std::make_unique<TTrailer>();
    m_nsr = 0;
}

QString TPonto_ACJEF::WriteCabecalho()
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

QString TPonto_ACJEF::WriteRegistro2()
{
    QString out;
    out.reserve(m_registro2->Count() * 40);
    for (int i = 0; i < m_registro2->Count(); ++i) {
        const TRegistro2 &r = *m_registro2->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("2", 1);
        out += LFill(r.Campo03, 4);
        out += LFill(r.Campo04, 4);
        out += LFill(r.Campo05, 4);
        out += LFill(r.Campo06, 4);
        out += LFill(r.Campo07, 4);
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString TPonto_ACJEF::WriteRegistro3()
{
    QString out;
    out.reserve(m_registro3->Count() * (93 + 24 * Delimitador().size()));
    for (int i = 0; i < m_registro3->Count(); ++i) {
        const TRegistro3 &r = *m_registro3->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("3", 1);
        out += LFill(r.Campo03, 12);
        out += LFill(r.Campo04, 8);
        out += LFill(r.Campo05, 4);
        out += LFill(r.Campo06, 4);
        out += LFill(r.Campo07, 4);
        out += LFill(r.Campo08, 4);
        out += LFill(r.Campo09, 4);
        out += LFill(r.Campo10, 4);
        out += LFill(r.Campo11, 1);
        out += LFill(r.Campo12, 4);
        out += LFill(r.Campo13, 4);
        out += LFill(r.Campo14, 1);
        out += LFill(r.Campo15, 4);
        out += LFill(r.Campo16, 4);
        out += LFill(r.Campo17, 1);
        out += LFill(r.Campo18, 4);
        out += LFill(r.Campo19, 4);
        out += LFill(r.Campo20, 1);
        out += LFill(r.Campo21, 4);
        out += LFill(r.Campo22, 1);
        out += LFill(r.Campo23, 4);
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString TPonto_ACJEF::WriteTrailer()
{
    ++m_nsr;
    return LFill(qint64(m_nsr), 9) + LFill("9", 1) + QStringLiteral("\r\n");
}

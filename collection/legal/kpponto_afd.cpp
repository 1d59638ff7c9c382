#include "collection/legal/kpponto_afd.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/leitura.h"

using namespace KpPonto_AFD;

TPonto_AFD::TPonto_AFD()
{
    LimpaRegistros();
}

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
    const TCabecalho &r = *m_cabecalho;
    QString linha;
    linha.reserve(240);
    linha += LFill("000000000", 9);
    linha += LFill("1", 1);
    linha += LFill(r.Campo03, 1);
    linha += LFill(r.Campo04, 14);
    linha += LFill(r.Campo05, 12);
    linha += RFill(r.Campo06, 150);
    linha += LFill(r.Campo07, 17);
    linha += LFill(r.Campo08, 8);
    linha += LFill(r.Campo09, 8);
    linha += LFill(r.Campo10, 8);
    linha += LFill(r.Campo11, 4);
    return linha + QStringLiteral("\r\n");
}

QString TPonto_AFD::WriteRegistro2()
{
    const TRegistro2 &r = *m_registro2;
    QString linha;
    linha.reserve(310);
    linha += LFill(qint64(m_nsr), 9);
    linha += LFill("2", 1);
    linha += LFill(r.Campo03, 8);
    linha += LFill(r.Campo04, 4);
    linha += LFill(r.Campo05, 1);
    linha += LFill(r.Campo06, 14);
    linha += LFill(r.Campo07, 12);
    linha += RFill(r.Campo08, 150);
    linha += RFill(r.Campo09, 100);
    // The employer line is part of the file like any other record.
    ++m_trailer->Campo02;
    return linha + QStringLiteral("\r\n");
}

QString TPonto_AFD::WriteRegistro3()
{
    QString out;
    out.reserve(m_registro3->Count() * 38);
    for (int i = 0; i < m_registro3->Count(); ++i) {
        const TRegistro3 &r = *m_registro3->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("3", 1);
        out += LFill(r.Campo03, 8);
        out += LFill(r.Campo04, 4);
        out += LFill(r.Campo05, 12);
        out += QStringLiteral("\r\n");
        ++m_trailer->Campo03;
    }
    return out;
}

QString TPonto_AFD::WriteRegistro4()
{
    QString out;
    for (int i = 0; i < m_registro4->Count(); ++i) {
        const TRegistro4 &r = *m_registro4->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("4", 1);
        out += LFill(r.Campo03, 8);
        out += LFill(r.Campo04, 4);
        out += LFill(r.Campo05, 8);
        out += LFill(r.Campo06, 4);
        out += QStringLiteral("\r\n");
        ++m_trailer->Campo04;
    }
    return out;
}

QString TPonto_AFD::WriteRegistro5()
{
    QString out;
    for (int i = 0; i < m_registro5->Count(); ++i) {
        const TRegistro5 &r = *m_registro5->Items(i);
        ++m_nsr;
        out += LFill(qint64(m_nsr), 9);
        out += LFill("5", 1);
        out += LFill(r.Campo03, 8);
        out += LFill(r.Campo04, 4);
        out += LFill(r.Campo05, 1);
        out += LFill(r.Campo06, 12);
        out += RFill(r.Campo07, 52);
        out += QStringLiteral("\r\n");
        ++m_trailer->Campo05;
    }
    return out;
}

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
    int n3 = 0;
    for (const QString &l : linhas)
        if (TipoDaLinha(l) == u'3')
            ++n3;
    afd->m_registro3->reserve(n3);

    for (int numero = 0; numero < linhas.size(); ++numero) {
        const QString &l = linhas.at(numero);
        const QChar tipo = TipoDaLinha(l);
        if (tipo == u'1') {
            TCabecalho &r = *afd->m_cabecalho;
            r.RegistroValido = true;
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 1);
            r.Campo04 = Coluna(l, 12, 14);
            r.Campo05 = Coluna(l, 26, 12);
            r.Campo06 = Coluna(l, 38, 150);
            r.Campo07 = Coluna(l, 188, 17);
            r.Campo08 = Coluna(l, 205, 8);
            r.Campo09 = Coluna(l, 213, 8);
            r.Campo10 = Coluna(l, 221, 8);
            r.Campo11 = Coluna(l, 229, 4);
        } else if (tipo == u'2') {
            TRegistro2 &r = *afd->m_registro2;
            r.RegistroValido = true;
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 8);
            r.Campo04 = Coluna(l, 19, 4);
            r.Campo05 = Coluna(l, 23, 1);
            r.Campo06 = Coluna(l, 24, 14);
            r.Campo07 = Coluna(l, 38, 12);
            r.Campo08 = Coluna(l, 50, 150);
            r.Campo09 = Coluna(l, 200, 100);
        } else if (tipo == u'3') {
            TRegistro3 &r = *afd->m_registro3->New();
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 8);
            r.Campo04 = Coluna(l, 19, 4);
            r.Campo05 = Coluna(l, 23, 12);
        } else if (tipo == u'4') {
            TRegistro4 &r = *afd->m_registro4->New();
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 8);
            r.Campo04 = Coluna(l, 19, 4);
            r.Campo05 = Coluna(l, 23, 8);
            r.Campo06 = Coluna(l, 31, 4);
        } else if (tipo == u'5') {
            TRegistro5 &r = *afd->m_registro5->New();
            r.Campo01 = Coluna(l, 1, 9);
            r.Campo02 = Coluna(l, 10, 1);
            r.Campo03 = Coluna(l, 11, 8);
            r.Campo04 = Coluna(l, 19, 4);
            r.Campo05 = Coluna(l, 23, 1);
            r.Campo06 = Coluna(l, 24, 12);
            r.Campo07 = Coluna(l, 36, 52);
        } else if (QStringView(l).left(9) == u"999999999") {
            TTrailer &t = *afd->m_trailer;
            t.Campo01 = Coluna(l, 1, 9);
            t.Campo02 = ContagemDoTrailer(l, 10, 2, Arquivo, numero + 1);
            t.Campo03 = ContagemDoTrailer(l, 19, 3, Arquivo, numero + 1);
            t.Campo04 = ContagemDoTrailer(l, 28, 4, Arquivo, numero + 1);
            t.Campo05 = ContagemDoTrailer(l, 37, 5, Arquivo, numero + 1);
            t.Campo06 = Coluna(l, 46, 1);
        }
    }
    return afd;
}

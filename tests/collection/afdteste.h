#pragma once
// Lines of AFD files as the clocks write them, for the tests of the import and the collection.
#include <QChar>
#include <QString>

inline QString Fill(const QString &t, int n, QChar c = u' ', bool esquerda = false)
{
    return esquerda ? t.rightJustified(n, c, true) : t.leftJustified(n, c, true);
}
inline QString Nsr(int n)
{
    return QString::number(n).rightJustified(9, u'0');
}

// Portaria 1510 records.
inline QString Cab1510()
{
    return Nsr(0) + "1" + "1" + "12345678000199" + Fill("", 12, u'0') + Fill("EMPRESA TESTE LTDA", 150) + "00004003650000001"
           + "01032024" + "31032024" + "05042024" + "1015";
}
inline QString M1510(int nsr, const QString &data, const QString &hora, const QString &pis)
{
    return Nsr(nsr) + "3" + data + hora + pis;
}
// Portaria 671 records.
inline QString Cab671()
{
    return Nsr(0) + "1" + "1" + "12345678000199" + Fill("", 14, u'0') + Fill("EMPRESA 671", 150) + "00004003650000001"
           + "2024-03-01" + "2024-03-31" + "2024-04-05T10:15:00-0300" + "003" + "1" + "11222333000144" + Fill("REP-P", 30)
           + "ABCD";
}
inline QString M671(int nsr, const QString &iso, const QString &cpf, char tipo = '3')
{
    return Nsr(nsr) + QChar::fromLatin1(tipo) + Fill(iso, 24) + Fill(cpf, 12) + "ABCD";
}
inline QString R5_671(int nsr, const QString &iso, const QString &op, const QString &cpf, const QString &nome)
{
    return Nsr(nsr) + "5" + Fill(iso, 24) + op + Fill(cpf, 12) + Fill(nome, 52) + "0000" + "11111111111";
}
// A time adjustment: when it was written, the time before and the time set, the CPF of who set it.
inline QString Ajuste671(int nsr, const QString &gravado, const QString &antes, const QString &ajustado)
{
    return Nsr(nsr) + "4" + Fill(gravado, 24) + Fill(antes, 24) + Fill(ajustado, 24) + "12345678909" + "ABCD";
}

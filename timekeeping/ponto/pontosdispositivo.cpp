/*
 * Reads one employee's device punches in a date range, finds the employee registered for a phone,
 * and changes a punch's reason. Each function runs a single named statement on the connection it
 * is given.
 */
#include "timekeeping/ponto/pontosdispositivo.h"

#include "core/dados/consultasql.h"

#include <QVariant>

QList<TPontoDispositivo> ListaPontosDispositivo(const QSqlDatabase &db, int funcionario, const QDate &d1,
                                                const QDate &d2)
{
    // The inner joins and the photo filter leave out punches without a reason row or without a
    // picture. A punch with several reason rows comes once per row, in date, time and code order.
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("select r3.codrepafdregistro3, r3.datamarcacao, r3.horamarcacao, r3.imeidispositivo, "
                       "r3.tipomobile, r3.lat, r3.lon, r3.img64, rf.imeidispositivo as imeidispositivo_1, rf.nome, "
                       "rf.pis, rm.codrepmotivo "
                       "from repafdregistro3 r3 "
                       "inner join repfuncionario rf on rf.codrepfuncionario = r3.codrepfuncionario "
                       "inner join repmotivoponto rmp on rmp.codrepgerenciamentodeponto = r3.codrepafdregistro3 "
                       "inner join repmotivo rm on rm.codrepmotivo = rmp.codrepmotivo "
                       "where rf.codrepfuncionario = :cod and r3.datamarcacao between :d1 and :d2 "
                       "and r3.img64 is not null "
                       "order by r3.datamarcacao, r3.horamarcacao, r3.codrepafdregistro3"),
        {{QStringLiteral("cod"), funcionario}, {QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}},
        QStringLiteral("QListaPontosDispositivo"));
    QList<TPontoDispositivo> r;
    while (q.next()) {
        TPontoDispositivo p;
        // The indexes follow the select list's column order.
        p.Codigo = q.value(0).toInt();
        p.Data = q.value(1).toDate();
        p.Hora = q.value(2).toString();
        p.ImeiDispositivo = q.value(3).toString();
        p.Tipo = q.value(4).toString();
        p.Latitude = q.value(5).toString();
        p.Longitude = q.value(6).toString();
        p.Img64 = q.value(7).toString();
        p.ImeiFuncionario = q.value(8).toString();
        p.Nome = q.value(9).toString();
        p.Pis = q.value(10).toString();
        p.Motivo = q.value(11).toInt();
        r << p;
    }
    return r;
}

QString FuncionarioIMEI(const QSqlDatabase &db, const QString &imei)
{
    // A blank phone returns empty without querying, so it never matches employees whose phone is
    // blank.
    if (imei.trimmed().isEmpty())
        return {};
    // When several employees share the phone, the lowest code's name is returned.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select nome from repfuncionario where imeidispositivo = ? "
                                                      "order by codrepfuncionario limit 1"),
                                   {imei}, QStringLiteral("QFuncionarioIMEI"));
    return q.next() ? q.value(0).toString() : QString();
}

void AlterarMotivo(const QSqlDatabase &db, int ponto, int motivo)
{
    // Every reason row of the punch gets the reason. A punch with no reason row is left unchanged.
    ExecutarConsulta(db,
                     QStringLiteral("update repmotivoponto set codrepmotivo = ? where codrepgerenciamentodeponto = ?"),
                     {motivo, ponto}, QStringLiteral("QAlteraMotivo"));
}

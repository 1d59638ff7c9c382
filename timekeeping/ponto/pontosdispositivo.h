#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Punches made with the mobile app or brought in from the cloud: those with a photo and a
// reason row, of one employee in a period.
struct TPontoDispositivo {
    int Codigo = 0;           // codrepafdregistro3
    QDate Data;
    QString Hora;
    QString Nome, Pis;
    QString ImeiDispositivo;  // the phone that punched
    QString ImeiFuncionario;  // the phone registered for the employee
    QString Tipo;             // tipomobile
    QString Latitude, Longitude;
    QString Img64;
    int Motivo = 0;
};

// QListaPontosDispositivo.
QList<TPontoDispositivo> ListaPontosDispositivo(const QSqlDatabase &db, int funcionario, const QDate &d1,
                                                const QDate &d2);

// QFuncionarioIMEI: the name of the employee registered with that phone; empty when none.
QString FuncionarioIMEI(const QSqlDatabase &db, const QString &imei);

// QAlteraMotivo: every reason row of the punch gets the reason.
void AlterarMotivo(const QSqlDatabase &db, int ponto, int motivo);

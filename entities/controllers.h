#pragma once
#include "core/vx/vxdao.h"
#include "entities/emitentedfe.h"
#include "entities/rep.h"
#include "entities/repbancodehoras.h"
#include "entities/repfuncionario.h"
#include "entities/repgerenciamentodeponto.h"
#include "entities/rephorario.h"
#include "entities/repmotivoponto.h"

#include <memory>

// The named queries of the entity layer. The controllers hold nothing: each call builds its
// own DAO on the main connection, runs one SELECT and lets the DAO go. What they return is
// new, the caller's, and never null: an entity with its defaults (key 0) or an empty list
// when nothing matches. Database errors reach the caller as the DAO raises them.
template<class T>
using DaoEntidade = std::shared_ptr<vx::ivxDAO<T>>;

struct TController_Rep
{
    static DaoEntidade<TRep> GetDao();
    static std::unique_ptr<TRep> Get(qint32 Codrep);
    // The same on db.
    static std::unique_ptr<TRep> Get(qint32 Codrep, const QSqlDatabase &db);
};

struct TController_RepFuncionario
{
    // Also the list of active employees: GetDao()->AddWhere("demitido", false, twIgual)
    // .Find(0).Itens(), a list that lives as long as the DAO.
    static DaoEntidade<TRepFuncionario> GetDao();
    static std::unique_ptr<TRepFuncionario> Get(qint32 CodFuncionario);
    // The employees of the codes given, on db, in one statement, by code (a code of no one is
    // not there).
    static std::unique_ptr<vx::TObjectList<TRepFuncionario>> GetVarios(const QList<qint32> &Codigos,
                                                                        const QSqlDatabase &db);
};

struct TController_RepHorario
{
    static DaoEntidade<TRepHorario> GetDao();
    static std::unique_ptr<TRepHorario> Get(qint32 CodRepHorario);
    // The same on db.
    static std::unique_ptr<TRepHorario> Get(qint32 CodRepHorario, const QSqlDatabase &db);
};

struct TController_RepGerenciamentoDePonto
{
    static DaoEntidade<TRepGerenciamentoDePonto> GetDao();
    // The employee's day records from dtInicial to dtFinal, both included, by date.
    static std::unique_ptr<vx::TObjectList<TRepGerenciamentoDePonto>> GetForAEJ(const QDate &dtInicial,
                                                                                 const QDate &dtFinal,
                                                                                 qint32 CodFuncionario);
    // The day records of several employees, on db: by employee, each one's as above (of one
    // date, in the order they were written), but the moment each was written, left empty.
    // Propriedades, when given, are the only properties read (by name; a punch's bring its
    // slot's key); the others keep their defaults.
    static std::unique_ptr<vx::TObjectList<TRepGerenciamentoDePonto>>
    GetForAEJ(const QDate &dtInicial, const QDate &dtFinal, const QList<qint32> &CodFuncionarios, const QSqlDatabase &db,
              const QStringList &Propriedades = {});
};

struct TController_RepMotivoPonto
{
    static DaoEntidade<TRepMotivoPonto> GetDao();
    // The reason of a punch (its key codrepafdregistro3) of one type letter.
    static std::unique_ptr<TRepMotivoPonto> getByCodRepGerenciamentoDePonto(qint32 CodRepGerenciamentoDePonto,
                                                                            const QString &Tipo);
};

struct TController_RepBancoDeHoras
{
    static DaoEntidade<TRepBancoDeHoras> GetDao();
    // The employee's movements from D1 to D2, both included, by date; zero and empty
    // movements left out.
    static std::unique_ptr<vx::TObjectList<TRepBancoDeHoras>> GetMovimentoPeriodo(qint32 CodRepFuncionario,
                                                                                  const QDate &D1, const QDate &D2);
};

struct TController_EmitenteDFe
{
    static DaoEntidade<TEmitenteDFe> GetDao();
    // On PostgreSQL there is one employer and EmpresaID restricts nothing.
    static std::unique_ptr<TEmitenteDFe> GetEmitente(qint32 EmpresaID);
    static qint32 GetCrt(qint32 EmpresaID);
    static QString GetUF(qint32 EmpresaID);
    static qint32 GetCodUltimoModelo(qint32 EmpresaID);
};

#include "entities/controllers.h"

#include "core/dados/conexao.h"

using namespace vx;

namespace {

template<class T>
DaoEntidade<T> NovoDao()
{
    return TvxDAO<T>::New(DefaultConnection(), true);
}

// The first row whose integer column equals the code (defaults without one).
template<class T>
std::unique_ptr<T> PorCodigo(const QString &coluna, qint32 codigo)
{
    return NovoDao<T>()->AddWhere(coluna, codigo, twIgual).Find(0).First();
}

// A value of the first row of a one-column read, V{} without rows.
template<class T, class V>
V PrimeiroValor(const QString &coluna, qint32 EmpresaID, V T::*membro)
{
    const DaoEntidade<T> dao = NovoDao<T>();
    dao->Campos({coluna}).AddEmpresaID(EmpresaID).Find(1);
    return dao->Itens().Count() > 0 ? dao->Itens().At(0)->*membro : V{};
}

} // namespace

DaoEntidade<TRep> TController_Rep::GetDao()
{
    return NovoDao<TRep>();
}

std::unique_ptr<TRep> TController_Rep::Get(qint32 Codrep)
{
    return PorCodigo<TRep>(QStringLiteral("codrep"), Codrep);
}

DaoEntidade<TRepFuncionario> TController_RepFuncionario::GetDao()
{
    return NovoDao<TRepFuncionario>();
}

std::unique_ptr<TRepFuncionario> TController_RepFuncionario::Get(qint32 CodFuncionario)
{
    return PorCodigo<TRepFuncionario>(QStringLiteral("codrepfuncionario"), CodFuncionario);
}

DaoEntidade<TRepHorario> TController_RepHorario::GetDao()
{
    return NovoDao<TRepHorario>();
}

std::unique_ptr<TRepHorario> TController_RepHorario::Get(qint32 CodRepHorario)
{
    return PorCodigo<TRepHorario>(QStringLiteral("codrephorario"), CodRepHorario);
}

DaoEntidade<TRepGerenciamentoDePonto> TController_RepGerenciamentoDePonto::GetDao()
{
    return NovoDao<TRepGerenciamentoDePonto>();
}

std::unique_ptr<TObjectList<TRepGerenciamentoDePonto>>
TController_RepGerenciamentoDePonto::GetForAEJ(const QDate &dtInicial, const QDate &dtFinal, qint32 CodFuncionario)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepfuncionario"), CodFuncionario, twIgual)
        .AddWhere(QStringLiteral("data"), dtInicial, twMaiorIgual)
        .AddWhere(QStringLiteral("data"), dtFinal, twMenorIgual)
        .Order(CriarCampoOrder(QStringLiteral("data"), tcoCrescente, true))
        .Find(0)
        .ItensCopia();
}

DaoEntidade<TRepMotivoPonto> TController_RepMotivoPonto::GetDao()
{
    return NovoDao<TRepMotivoPonto>();
}

std::unique_ptr<TRepMotivoPonto> TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(qint32 CodRepGerenciamentoDePonto,
                                                                                            const QString &Tipo)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepgerenciamentodeponto"), CodRepGerenciamentoDePonto, twIgual)
        .AddWhere(QStringLiteral("tipo"), Tipo, twIgual)
        .Find(1)
        .First();
}

DaoEntidade<TRepBancoDeHoras> TController_RepBancoDeHoras::GetDao()
{
    return NovoDao<TRepBancoDeHoras>();
}

std::unique_ptr<TObjectList<TRepBancoDeHoras>>
TController_RepBancoDeHoras::GetMovimentoPeriodo(qint32 CodRepFuncionario, const QDate &D1, const QDate &D2)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepfuncionario"), CodRepFuncionario, twIgual)
        .AddWhere(QStringLiteral("data"), D1, twMaiorIgual)
        .AddWhere(QStringLiteral("data"), D2, twMenorIgual)
        .AddWhere(QStringLiteral("saldohora"), QStringLiteral("00:00"), twDiferente)
        .Order(CriarCampoOrder(QStringLiteral("data"), tcoCrescente, true))
        .Find(0)
        .ItensCopia();
}

DaoEntidade<TEmitenteDFe> TController_EmitenteDFe::GetDao()
{
    return NovoDao<TEmitenteDFe>();
}

std::unique_ptr<TEmitenteDFe> TController_EmitenteDFe::GetEmitente(qint32 EmpresaID)
{
    return GetDao()->AddEmpresaID(EmpresaID).Find(1).First();
}

qint32 TController_EmitenteDFe::GetCrt(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("crt"), EmpresaID, &TEmitenteDFe::Crt);
}

QString TController_EmitenteDFe::GetUF(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("uf"), EmpresaID, &TEmitenteDFe::Uf);
}

qint32 TController_EmitenteDFe::GetCodUltimoModelo(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("codultimomodelo"), EmpresaID, &TEmitenteDFe::CodUltimoModelo);
}

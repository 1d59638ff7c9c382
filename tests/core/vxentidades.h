/*
 * Declares three test entities and one enum, and defines a Mapeamento for each entity. Each
 * Mapeamento builds its map with a ConstrutorMapa<T> chain of Propriedade calls, one per field.
 * The map is held in a function-local static, so it is built on the first call and the same
 * reference is returned after that. TTiposTeste holds one TItemTeste and a TObjectList of them, so
 * its map names fields of another mapped entity.
 */
#pragma once
// Entities of the framework's tests: one with every mapping feature the SQL side reads, one
// with every kind the JSON side converts, and the list item and sub-object of the latter.
#include "core/vx/mapa.h"

// An employee read with its position through a join, in both dialects.
class TFuncionarioTeste : public vx::TvxEntidade
{
    // The class body never declares Mapeamento, so this macro must declare it for the definition
    // further down to compile.
    VX_ENTIDADE(TFuncionarioTeste)
public:
    qint32 Codrepfuncionario = 0;
    QString Nome;
    QString Cargo;
    qint32 Codrepcargo = 0;
    // This is the only Nullable field here, so a missing admission date can differ from a set one.
    vx::Nullable<QDate> DataAdmissao;
    double Salario = 0;
    bool Ativo = false;
    QString Observacao;
    qint32 EmpresaId = 0;
    QString CertificadoPfx;
};

// Tabela and RelacionamentoPg/RelacionamentoMy both use the aliases rf and rc, so every Campo has
// to use one of those aliases.
inline const vx::MapaVx &TFuncionarioTeste::Mapeamento()
{
    using namespace vx;
    using T = TFuncionarioTeste;
    // Function-local static: the chain runs once, and C++ makes that first initialisation
    // thread-safe.
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("repfuncionario", "Funcionarios", "rf"),
                          RelacionamentoPg(" LEFT JOIN repcargo rc ON rc.codrepcargo = rf.codrepcargo AND rc.tipo = 'A' "),
                          RelacionamentoMy(" left join cargos rc on rc.id = rf.codrepcargo "))
            .Propriedade("Codrepfuncionario", &T::Codrepfuncionario, Campo("codrepfuncionario", "id", "rf"), PKPg | PKMy | AutoIncMy)
            .Propriedade("Nome", &T::Nome, Campo("Nome", "nome", "rf"), FormatField(60, 0), VazioNull)
            .Propriedade("Cargo", &T::Cargo, Campo("descricao", "descricao", "rc"), AliasCampo("Cargo"), CampoJoinPg | CampoJoinMy)
            .Propriedade("Codrepcargo", &T::Codrepcargo, Campo("codrepcargo", "codrepcargo", "rf"), FKPg)
            .Propriedade("DataAdmissao", &T::DataAdmissao, Campo("dataAdmissao", "data_admissao", "rf", "", " DtAdmissao "))
            .Propriedade("Salario", &T::Salario, Campo("salario", "salario", "rf"), FormatField(10, 2), DoubleZeroNull)
            .Propriedade("Ativo", &T::Ativo, Campo("ativo", "ativo", "rf"), BooleanFalseNull)
            .Propriedade("Observacao", &T::Observacao, FormatField(60, 0))
            .Propriedade("EmpresaId", &T::EmpresaId, Campo("empresa_id", "empresa_id", "rf"), IgnorePg)
            .Propriedade("CertificadoPfx", &T::CertificadoPfx, Campo("certificadopfx", "", "rf"), IgnoreMy | PfxPg);
    return mapa;
}

// Cor defaults to Vermelho, the first enumerator, so a fresh TTiposTeste has underlying value 0.
enum class TCorTeste { Vermelho, Verde, Azul };

class TItemTeste : public vx::TvxEntidade
{
    VX_ENTIDADE(TItemTeste)
public:
    qint32 Codrep = 0;
    QString Descricao;
};

inline const vx::MapaVx &TItemTeste::Mapeamento()
{
    using namespace vx;
    // Only the first Campo name is set and only PKPg is given, so this item is described for one
    // dialect alone.
    static const MapaVx mapa = ConstrutorMapa<TItemTeste>(Tabela("rep", "", "r"))
                                   .Propriedade("Codrep", &TItemTeste::Codrep, Campo("codrep", "", "r"), PKPg)
                                   .Propriedade("Descricao", &TItemTeste::Descricao, Campo("descricao", "", "r"));
    return mapa;
}

// Every kind, each under the JSON key its name gives (no Campo).
class TTiposTeste : public vx::TvxEntidade
{
    VX_ENTIDADE(TTiposTeste)
public:
    qint32 Inteiro = 0;
    qint64 Inteiro64 = 0;
    QString Texto;
    bool Booleano = false;
    double Real = 0;
    vx::Currency Valor;
    QDate Data;
    QTime Hora;
    QDateTime DataHora;
    TCorTeste Cor = TCorTeste::Vermelho;
    QVariant Variante;
    vx::TBlob Foto;
    vx::Nullable<qint32> NInteiro;
    vx::Nullable<qint64> NInteiro64;
    vx::Nullable<QString> NTexto;
    vx::Nullable<bool> NBooleano;
    vx::Nullable<double> NReal;
    vx::Nullable<vx::Currency> NValor;
    vx::Nullable<QDate> NData;
    vx::Nullable<QTime> NHora;
    vx::Nullable<QDateTime> NDataHora;
    QStringList Textos;
    QList<qint32> Inteiros;
    QList<double> Reais;
    // Item is a single nested entity, while Itens below holds a list of the same type.
    TItemTeste Item;
    vx::TObjectList<TItemTeste> Itens;
};

inline const vx::MapaVx &TTiposTeste::Mapeamento()
{
    using namespace vx;
    using T = TTiposTeste;
    // There is no Tabela or Campo, so every property is mapped by its name string alone, which
    // matches the member name each time.
    static const MapaVx mapa = ConstrutorMapa<T>()
                                   .Propriedade("Inteiro", &T::Inteiro)
                                   .Propriedade("Inteiro64", &T::Inteiro64)
                                   .Propriedade("Texto", &T::Texto)
                                   .Propriedade("Booleano", &T::Booleano)
                                   .Propriedade("Real", &T::Real)
                                   .Propriedade("Valor", &T::Valor)
                                   .Propriedade("Data", &T::Data)
                                   .Propriedade("Hora", &T::Hora)
                                   .Propriedade("DataHora", &T::DataHora)
                                   .Propriedade("Cor", &T::Cor)
                                   .Propriedade("Variante", &T::Variante)
                                   .Propriedade("Foto", &T::Foto)
                                   .Propriedade("NInteiro", &T::NInteiro)
                                   .Propriedade("NInteiro64", &T::NInteiro64)
                                   .Propriedade("NTexto", &T::NTexto)
                                   .Propriedade("NBooleano", &T::NBooleano)
                                   .Propriedade("NReal", &T::NReal)
                                   .Propriedade("NValor", &T::NValor)
                                   .Propriedade("NData", &T::NData)
                                   .Propriedade("NHora", &T::NHora)
                                   .Propriedade("NDataHora", &T::NDataHora)
                                   .Propriedade("Textos", &T::Textos)
                                   .Propriedade("Inteiros", &T::Inteiros)
                                   .Propriedade("Reais", &T::Reais)
                                   .Propriedade("Item", &T::Item)
                                   .Propriedade("Itens", &T::Itens);
    return mapa;
}

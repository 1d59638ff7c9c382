#pragma once
#include "devices/model/excecoes.h"

#include <QList>
#include <QString>
#include <cstdint>

// Clock models of the RWTech family (stored in one byte; the order is the stored value).
enum TModeloREP : quint8 {
    TcMNenhum,
    TcMControlID,
    TcMRWTech,
    TcHenry,
    TcProveu,
    TcMRW_Card,
    TcMRW_BIOProx,
    TcMRW_Duo_Card,
    TcMRW_Duo_Card_Bio,
    TcMRW_Prox_S,
    TcMRW_BioProx_S,
    TcMRW_BioProx_BS,
    TcMRW_Bio_MBC,
    TcMRW_BioProx_BC,
    TcMRW_BioProx_C,
};

// The enumerator name or, for the vendor-library models, the brand text of the clock
// register; exact comparison. Any other text gives TcMNenhum.
TModeloREP StrToModeloREP(const QString &texto);
QString ModeloREPParaNome(TModeloREP modelo);

// Owning list of plain values: New appends a default item, Objects checks the index.
template <class T>
class TListaREP
{
public:
    T &New()
    {
        FItens.append(T());
        return FItens.last();
    }
    int Add(const T &item)
    {
        FItens.append(item);
        return FItens.size() - 1;
    }
    T &Objects(int indice)
    {
        verificar(indice);
        return FItens[indice];
    }
    const T &Objects(int indice) const
    {
        verificar(indice);
        return FItens.at(indice);
    }
    void SetObject(int indice, const T &item)
    {
        verificar(indice);
        FItens[indice] = item;
    }
    void Delete(int indice)
    {
        verificar(indice);
        FItens.removeAt(indice);
    }
    int Count() const { return FItens.size(); }
    void Clear() { FItens.clear(); }
    bool isEmpty() const { return FItens.isEmpty(); }

    auto begin() { return FItens.begin(); }
    auto end() { return FItens.end(); }
    auto begin() const { return FItens.begin(); }
    auto end() const { return FItens.end(); }
    const QList<T> &itens() const { return FItens; }

private:
    void verificar(int indice) const
    {
        if (indice < 0 || indice >= FItens.size())
            throw ERangeError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(indice));
    }
    QList<T> FItens;
};

struct TEmpregador {
    QString CPF;
    QString CNPJCPF;
    QString CEI;
    QString Nome;
    QString Endereco;

    QString CNPJCPFFormatadozero() const;
    QString CNPJCPFFormatado() const;
    QString CPFFormatadozero() const;
    QString CPFFormatado() const;
};

struct TTemplate {
    QString Digital; // hexadecimal digits
};

using TTemplates = TListaREP<TTemplate>;

struct TUsuario {
    QString bars;
    QString name;
    bool admin = false;
    qint32 code = 0;
    qint32 rfid = 0;
    QString pis = QStringLiteral("0");
    QString password;
    TTemplates templates;
    QString Matricula;
};

class TUsuarios : public TListaREP<TUsuario>
{
public:
    // The first user with the same PIS: true when found; vigual false when any of
    // name, rfid, bars, code, Matricula, password or admin differs (templates are not compared).
    bool Cadastrado(const TUsuario &vUsuario, bool &vigual) const;
};

struct TPIS {
    QString NumeroPIS;
};

// Empty: every user.
using TListaPIS = TListaREP<TPIS>;

struct TMarcacao {
    qint32 NumEvento = 0;
    QString Hora; // "HH:mm:ss"
    qint32 NSR = 0;
    QString PIS;  // 12 digits
    QString Data; // "dd/MM/yyyy"
};

using TListaMarcacoes = TListaREP<TMarcacao>;

#pragma once
#include "devices/model/excecoes.h"
#include "devices/model/tavinorrepschema.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>
#include <array>
#include <cstddef>
#include <cstring>

// Binding of the RWTech vendor library (the maker's authotelcom), through which the program
// talks to the ten POINTLine models. The library is loaded on first use from the absolute
// path of padroes.ini [bibliotecas] authotelcom; a failed load is final for the run.

// The library cannot serve: missing, not loadable, or without one of the seven entry points.
class ERWTechIndisponivel : public EDispositivo
{
public:
    using EDispositivo::EDispositivo;
};

// The records travel by reference, byte for byte as the library lays them out: packed,
// little-endian integers, texts as a length byte followed by single-byte characters
// (Windows-1252).
static_assert(QSysInfo::ByteOrder == QSysInfo::LittleEndian, "the library's records are little-endian");

#pragma pack(push, 1)

template <int M>
struct TTextoDLL {
    quint8 Tamanho;
    char Caracteres[M];
};

struct TParametrosDLL {
    quint16 RegistrosTotal;
    quint16 RegistroAtual;
    quint8 PrimeiraChamada;
    quint8 Situacao;
    quint16 PortaTCP;
    quint8 ByteFixo;
    quint8 CodigoModelo;
    TTextoDLL<15> EnderecoIP;
    TTextoDLL<255> TextoFixo;
    quint8 Alinhamento[2];
    qint32 VelocidadeDLL;
};

struct TRegistroDLL {
    TTextoDLL<255> Texto0;
    TTextoDLL<255> Texto1;
    TTextoDLL<255> Texto2;
    TTextoDLL<255> Texto3;
    TTextoDLL<255> Texto4;
    TTextoDLL<255> Texto5;
    TTextoDLL<255> Texto6;
    TTextoDLL<255> Texto7;
    TTextoDLL<255> Texto8;
    TTextoDLL<255> Texto9;
    TTextoDLL<255> Texto10;
    TTextoDLL<255> Texto11;
    TTextoDLL<255> Texto12;
    TTextoDLL<255> Texto13;
};

struct TMarcacaoDLL {
    quint32 NSR; // 0: empty slot
    quint8 Reservado[4];
    TTextoDLL<12> PIS;
    quint8 Dia;
    quint8 Mes;
    quint8 Alinhamento;
    quint16 Ano;
    quint8 Hora;
    quint8 Minuto;
};

#pragma pack(pop)

static_assert(sizeof(TTextoDLL<15>) == 16 && sizeof(TTextoDLL<255>) == 256 && sizeof(TTextoDLL<12>) == 13);

static_assert(sizeof(TParametrosDLL) == 288);
static_assert(offsetof(TParametrosDLL, RegistrosTotal) == 0);
static_assert(offsetof(TParametrosDLL, RegistroAtual) == 2);
static_assert(offsetof(TParametrosDLL, PrimeiraChamada) == 4);
static_assert(offsetof(TParametrosDLL, Situacao) == 5);
static_assert(offsetof(TParametrosDLL, PortaTCP) == 6);
static_assert(offsetof(TParametrosDLL, ByteFixo) == 8);
static_assert(offsetof(TParametrosDLL, CodigoModelo) == 9);
static_assert(offsetof(TParametrosDLL, EnderecoIP) == 10);
static_assert(offsetof(TParametrosDLL, TextoFixo) == 26);
static_assert(offsetof(TParametrosDLL, Alinhamento) == 282);
static_assert(offsetof(TParametrosDLL, VelocidadeDLL) == 284);

static_assert(sizeof(TRegistroDLL) == 3584);
static_assert(offsetof(TRegistroDLL, Texto0) == 0);
static_assert(offsetof(TRegistroDLL, Texto1) == 256);
static_assert(offsetof(TRegistroDLL, Texto2) == 512);
static_assert(offsetof(TRegistroDLL, Texto3) == 768);
static_assert(offsetof(TRegistroDLL, Texto4) == 1024);
static_assert(offsetof(TRegistroDLL, Texto5) == 1280);
static_assert(offsetof(TRegistroDLL, Texto6) == 1536);
static_assert(offsetof(TRegistroDLL, Texto7) == 1792);
static_assert(offsetof(TRegistroDLL, Texto8) == 2048);
static_assert(offsetof(TRegistroDLL, Texto9) == 2304);
static_assert(offsetof(TRegistroDLL, Texto10) == 2560);
static_assert(offsetof(TRegistroDLL, Texto11) == 2816);
static_assert(offsetof(TRegistroDLL, Texto12) == 3072);
static_assert(offsetof(TRegistroDLL, Texto13) == 3328);

static_assert(sizeof(TMarcacaoDLL) == 28);
static_assert(offsetof(TMarcacaoDLL, NSR) == 0);
static_assert(offsetof(TMarcacaoDLL, Reservado) == 4);
static_assert(offsetof(TMarcacaoDLL, PIS) == 8);
static_assert(offsetof(TMarcacaoDLL, Dia) == 21);
static_assert(offsetof(TMarcacaoDLL, Mes) == 22);
static_assert(offsetof(TMarcacaoDLL, Alinhamento) == 23);
static_assert(offsetof(TMarcacaoDLL, Ano) == 24);
static_assert(offsetof(TMarcacaoDLL, Hora) == 26);
static_assert(offsetof(TMarcacaoDLL, Minuto) == 27);

// A punch read hands the library ten slots at once and tells it the highest index.
constexpr int kSlotsMarcacaoDLL = 10;
using TBlocoMarcacoesDLL = std::array<TMarcacaoDLL, kSlotsMarcacaoDLL>;

// Windows-1252 text into a record field: at most M characters (the rest is cut), the bytes
// after them zero.
QByteArray TextoParaAnsi(const QString &texto);
template <int M>
void DefinirTextoDLL(TTextoDLL<M> &campo, const QString &texto)
{
    const QByteArray ansi = TextoParaAnsi(texto).left(M);
    std::memset(campo.Caracteres, 0, M);
    std::memcpy(campo.Caracteres, ansi.constData(), size_t(ansi.size()));
    campo.Tamanho = quint8(ansi.size());
}

// The text of a record field; a length byte above M counts as M.
QString AnsiParaTexto(const char *dados, int tamanho);
template <int M>
QString LerTextoDLL(const TTextoDLL<M> &campo)
{
    return AnsiParaTexto(campo.Caracteres, campo.Tamanho > M ? M : campo.Tamanho);
}

// State of the binding: 0 not tried yet, 1 ready, 2 failed (final for the run).
quint8 EstadoDLL();
// Why the library cannot serve; empty while untried or ready.
QString MensagemErroDLL();

// Loads the library once and looks up its seven entry points. True when it is ready.
bool CarregarDLL();
// Raises ERWTechIndisponivel with MensagemErroDLL() unless the library is ready.
void GarantirDLL();

// The vendor's model number 1..10 of TcMRW_Card..TcMRW_BioProx_C; fallback for any other.
quint8 ModeloDLL(TModeloREP modelo, quint8 fallback);

// One routine per entry point the program calls; each loads the library first.
// The Boolean results are the low byte of the library's 32-bit result.
void ChamarFecharComunicacao();
bool ChamarLeEmpregadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros);
bool ChamarLeTrabalhadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros);
bool ChamarEnviaTrabalhadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros);
bool ChamarRecebeMarcacoesTCP(TBlocoMarcacoesDLL &bloco, qint32 ultimoIndice, TParametrosDLL &parametros,
                              qint32 nsr);

// configura with ten texts and eight integers. The reply without its first two characters
// when it is longer than two; a null reply is empty.
QString ExecutarConfigura(const std::array<QString, 10> &textos, const std::array<qint32, 8> &inteiros);

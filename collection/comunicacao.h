#pragma once
#include "collection/importacaoafd.h"
#include "devices/controlid/relogiopontoc.h"
#include "devices/tavinorrep.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class DataSet;
class DataSource;
class QWidget;

// The communication module's data: the list of active clocks with the user's ticks, and the
// two device components every routine configures per clock. One instance for the program.
class TDMREP_Comunicacao : public QObject
{
    Q_OBJECT
public:
    explicit TDMREP_Comunicacao(const QSqlDatabase &db, QObject *parent = nullptr);
    ~TDMREP_Comunicacao() override;

    QSqlDatabase Banco() const { return m_db; }
    // Active clocks by description; marcador (local, never written) ticked on every row when
    // exactly one clock is active.
    DataSet *QListaREP = nullptr;
    DataSource *DSListaREP = nullptr;
    TRelogioPontoC RelogioPontoC1;
    TTavinorREP TavinorREP1;

    // Reopens the list: every selection starts from the default ticks.
    void AbrirListaREP();

    // The busy window of the RWTech-family operations.
    void TavinorREP1EnviaComando(TComando Comando);
    void TavinorREP1FinalizaComando(TComando Comando);

private:
    QSqlDatabase m_db;
};

// Busy text of an RWTech-family operation; empty for a value outside the table.
QString TextoComando(TComando Comando);

namespace cFuncoesModuloREP_Comunicacao {

// Creates the data module on the main connection once and opens the clock list when closed.
TDMREP_Comunicacao *CriarDM();
// Drops the data module (tests, end of the program).
void LiberarDM();
// Uses this data module from now on (tests: another connection).
void DefinirDM(std::unique_ptr<TDMREP_Comunicacao> dm);

// The clock selection window; true when the user confirmed.
bool SelecionaREP();

// Configures the device component for the current row of the clock list: "CONTROLID",
// "RWTECH" or empty for an unknown brand. Raises ErroPrx when the set-up failed: the clock
// must be skipped, never run on the previous clock's settings.
QString ConfigurarRelogio(const QString &Marca, const QString &Portaria, const QString &Porta);
void ConfiguraComponenteControlID(const QString &IP, const QString &Usuario, const QString &Senha,
                                  const QString &Porta = QString());
void ConfiguraComponenteP671(const QString &IP, const QString &Usuario, const QString &Senha, const QString &Porta,
                             bool P671);
void ConfiguraComponente(const QString &IP, const QString &Porta, const QString &Chave, const QString &CPF);
void ConfiguraComponenteDLL(const QString &Marca, const QString &IP, const QString &Porta);

// Imports one AFD file of a clock; failures are logged and shown, never raised. True when
// the file was stored. ForaDoArquivo: records the clock gave that could not go into the
// file, listed with the lines the import refuses.
// Origem: the numbering of the file's NSRs ("AFD", "ACESSOS") when a collection read it from
// the clock, kept with the clock's last NSR; empty for a file the user picked (read from the
// file). A file in another numbering than the clock's punches is refused. Relogio: the clock's
// description, naming it in the failure of a file the user did not pick.
bool ImportarArquivoAFD(int Codrep, const QString &Arquivo, const QString &Portaria,
                        const QList<TLinhaRejeitada> &ForaDoArquivo = {}, const QString &Origem = {},
                        const QString &Relogio = {});
// What the last ImportarArquivoAFD stored and left out (for the not-found window and tests).
const TResultadoImportacaoAFD &UltimaImportacao();

// Where a collection starts: a Control iD clock after its last NSR (0: the whole AFD); an
// RWTech-family clock at its last NSR less the base, 0 when that is negative or the settings
// ask to start again.
int NSRInicialControlID(int UltimoNSR);
int NSRInicialRWTech(int UltimoNSR, int BaseNSR, bool Zerar);

// Stores the punches read from an RWTech-family clock; failures are logged and shown. True
// when stored. Portaria and Total are not used.
bool GravaArquivoAFD(int Codrep, const TListaMarcacoes &Lista, const QString &Portaria, int Total);

// The start date of a Control iD download: "dd/MM/yyyy", empty for none (from the next NSR),
// or "nao" when the user cancelled. The dialog by default; tests replace it.
QString PerguntarDataInicial();
void DefinirPerguntaDataInicial(std::function<QString(const QString &Anterior)> pergunta);

// "Via Relógio": the new punches of every ticked clock.
void ReceberMarcacoes();

// "Via Arquivo": per ticked clock, the AFD file the user picks.
void ReceberMarcacoesArquivo();

// The header and the punches of [DataInicial, DataFinal] of a 1510 AFD file the user picks,
// written to the AFD folder.
void GerarAFDPeriodo(const QDate &DataInicial, const QDate &DataFinal);

// How the not-found list is shown (the window by default; tests replace it).
void DefinirExibicaoNaoEncontrados(std::function<void(const TResultadoImportacaoAFD &)> exibir);

// The hidden device test window.
void AbrirTesteComunicacao();

// Marks a routine of the module running for its scope: the automatic AFD upload skips its
// tick meanwhile, so that it never reconfigures a clock a manual run is using.
class TComunicacaoEmAndamento
{
public:
    TComunicacaoEmAndamento();
    ~TComunicacaoEmAndamento();
    TComunicacaoEmAndamento(const TComunicacaoEmAndamento &) = delete;
    TComunicacaoEmAndamento &operator=(const TComunicacaoEmAndamento &) = delete;
};
bool ComunicacaoEmAndamento();

// The cloud: "Via Nuvem API", "Ajustes (Nuvem API)", "AFD do Coletor para a Nuvem" and the
// timer's upload, "Ajustes para a Nuvem", "Conferir Coletor na Nuvem". Failures are logged
// and shown (the automatic upload only logs them).
void ReceberMarcacoesNuvemAPI();
void ReceberAjustesNuvemAPI();
void EnviarAFDNuvem();
void EnviarAFDNuvemAutomatico(int &Enviados, int &Erros);
void EnviarAjustesNuvem();
void ConferirColetorNuvem();
// Registers the cloud routines and the clock register's "Testar Token".
void RegistrarNuvem();

// Registers the module's routines behind the main window's actions.
void Registrar();

} // namespace cFuncoesModuloREP_Comunicacao

#pragma once
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TTimersPrincipal;

// The main window: a strip across the top of the screen with the menu bar and a row of tool
// buttons. Every entry reaches its routine through the action registry (Acoes); an entry whose
// routine is not registered is shown disabled.
class TFPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget *parent = nullptr);
    ~TFPrincipal() override;

    int Versao = 0;
    int CodigoUltimaOrdenacao = 0;

    QWidget *Panel1 = nullptr;
    QTimer *TimerEnvioAFDNuvem = nullptr;
    QTimer *TimerEnvioEmailComprovante = nullptr;
    TTimersPrincipal *Timers = nullptr;

    // A menu entry by its captions joined with "/", e.g. "Configurações/Gerais/Cidade".
    QAction *AcaoMenu(const QString &caminho) const;
    // A tool button by its object name (btnCargo, PngBitBtn4, BtnCopia, ...).
    QToolButton *Botao(const QString &nome) const;
    // Enables every entry and button whose routine is registered now, disables the others.
    void AtualizarAcoes();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct Entrada
    {
        QString acao;                       // registry name, empty for entries of this window
        std::function<void()> propria;      // entries handled by this window itself
        std::function<bool()> disponivel;   // for own entries that depend on a registered routine
    };

    QMenu *menu(QMenu *pai, const QString &titulo);
    QAction *item(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao);
    QAction *itemProprio(QMenu *pai, const QString &objeto, const QString &titulo, std::function<void()> fn,
                         std::function<bool()> disponivel = {});
    QAction *itemNuvem(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao,
                       const QString &tabela, const QString &prefixo);
    void botao(const QString &objeto, const QString &titulo, const QString &acao, int indiceIcone);
    void montarMenu();
    void montarBotoes();
    void executar(const QString &objeto, const QString &acao);
    void enviarComprovantes();
    void abrirCalculadora();
    void abrirSelecionarData();
    void posicionar();

    QHash<QString, QAction *> m_caminhos;
    QHash<QAction *, Entrada> m_entradas;
    QHash<QString, QToolButton *> m_botoes;
    QHash<QToolButton *, QString> m_acaoBotao;
    bool m_mostrada = false;
};

// The main window of the run (null before the login or after it closed).
TFPrincipal *JanelaPrincipal();

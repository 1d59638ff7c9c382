#pragma once
#include <QString>
#include <functional>
#include <optional>

// What logic asks of the person at the screen: messages and questions, the progress line of
// long work, the screenshot of the error log. Logic calls these routines; the window library
// installs the windows that answer them (PrepararInterfaceGrafica), and tests answer the
// messages themselves. Without windows a message is written to standard error.

enum TTipoAlerta { TAConfirmaCancela, TASimNao, TAPressioneESC, TANaoSim, TAPersonalizado };

// Every message, warning and question of the program goes through here.
// True exactly when the user pressed the confirming button.
bool MostrarAlerta(const QString &Texto, TTipoAlerta Tipo = TAPressioneESC,
                   const QString &CaptionConfirmar = QString(), const QString &CaptionCancelar = QString());

// Test seam: while a responder is installed, MostrarAlerta asks it instead of opening the
// window. Returning std::nullopt lets the real window open (for tests of the window itself).
using RespondedorAlerta =
    std::function<std::optional<bool>(const QString &texto, TTipoAlerta tipo,
                                      const QString &captionConfirmar, const QString &captionCancelar)>;
void DefinirRespondedorAlerta(RespondedorAlerta respondedor);

// The window that shows a message (installed by the window library).
using JanelaAlerta = std::function<bool(const QString &texto, TTipoAlerta tipo,
                                        const QString &captionConfirmar, const QString &captionCancelar)>;
void DefinirJanelaAlerta(JanelaAlerta janela);

enum TCOperacaoCampo { tcString, tcDouble, tcInteger, tcSenha };

// Asks for one value. True and Valor = the typed text trimmed on OK; false and Valor
// emptied on cancel. A password (tcSenha) is never logged nor shown.
bool ObterValorCampo(const QString &Caption, const QString &Titulo, QString &Valor,
                     int TamanhoMaximo = 0, int TamanhoMinimo = 0, TCOperacaoCampo Operacao = tcString);

// Test seam: while installed, ObterValorCampo asks it; std::nullopt answers "cancel".
using RespondedorValorCampo = std::function<std::optional<QString>(
    const QString &caption, const QString &titulo, TCOperacaoCampo operacao)>;
void DefinirRespondedorValorCampo(RespondedorValorCampo respondedor);

// The window that asks for the value (installed by the window library).
using JanelaValorCampo = std::function<bool(const QString &Caption, const QString &Titulo, QString &Valor,
                                            int TamanhoMaximo, int TamanhoMinimo, TCOperacaoCampo Operacao)>;
void DefinirJanelaValorCampo(JanelaValorCampo janela);

enum TAcaoCarregando { TCInicio, TCFim };

// The progress window every long operation shows; TextoCarregando changes its line and lets
// pending events run so that it repaints. Nothing happens without a window.
void Carregando(TAcaoCarregando Acao);
void TextoCarregando(const QString &Texto);

struct JanelaCarregandoFuncoes {
    std::function<void(TAcaoCarregando)> acao;
    std::function<void(const QString &)> texto;
};
void DefinirJanelaCarregando(JanelaCarregandoFuncoes janela);

// Saves a picture of the whole screen for the error log; false when there is no screen.
bool CapturarTela(const QString &FileName);
void DefinirCapturaTela(std::function<bool(const QString &FileName)> captura);

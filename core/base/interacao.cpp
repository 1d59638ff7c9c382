/*
 * Keeps the installed answerers of the message, value-prompt, progress and screenshot routines in
 * file-scope globals. MostrarAlerta and ObterValorCampo ask the test responder first, then the
 * window, then fall back to a fixed answer. The progress and screenshot routines do nothing, or
 * answer false, when nothing is installed. Installing an empty function removes the answerer.
 */
#include "core/base/interacao.h"

#include <cstdio>

namespace {
RespondedorAlerta g_respondedor;
JanelaAlerta g_janela;
RespondedorValorCampo g_respondedorValor;
JanelaValorCampo g_janelaValor;
JanelaCarregandoFuncoes g_carregando;
std::function<bool(const QString &)> g_captura;
}

void DefinirRespondedorAlerta(RespondedorAlerta respondedor)
{
    g_respondedor = std::move(respondedor);
}

void DefinirJanelaAlerta(JanelaAlerta janela)
{
    g_janela = std::move(janela);
}

bool MostrarAlerta(const QString &Texto, TTipoAlerta Tipo, const QString &CaptionConfirmar,
                   const QString &CaptionCancelar)
{
    if (g_respondedor) {
        // A responder answering nullopt falls through to the window. A value is returned at once,
        // even false.
        if (auto r = g_respondedor(Texto, Tipo, CaptionConfirmar, CaptionCancelar))
            return *r;
    }
    if (g_janela)
        return g_janela(Texto, Tipo, CaptionConfirmar, CaptionCancelar);
    // No window system (a console tool): the message still reaches a person.
    std::fprintf(stderr, "%s\n", qPrintable(Texto));
    // Without a window every question counts as not confirmed.
    return false;
}

void DefinirRespondedorValorCampo(RespondedorValorCampo respondedor)
{
    g_respondedorValor = std::move(respondedor);
}

void DefinirJanelaValorCampo(JanelaValorCampo janela)
{
    g_janelaValor = std::move(janela);
}

bool ObterValorCampo(const QString &Caption, const QString &Titulo, QString &Valor, int TamanhoMaximo,
                     int TamanhoMinimo, TCOperacaoCampo Operacao)
{
    if (g_respondedorValor) {
        const auto r = g_respondedorValor(Caption, Titulo, Operacao);
        // The responder path ignores TamanhoMaximo and TamanhoMinimo and trims the answer here.
        // Cancel empties Valor.
        Valor = r ? r->trimmed() : QString();
        return r.has_value();
    }
    if (g_janelaValor)
        return g_janelaValor(Caption, Titulo, Valor, TamanhoMaximo, TamanhoMinimo, Operacao);
    Valor.clear();
    return false;
}

void DefinirJanelaCarregando(JanelaCarregandoFuncoes janela)
{
    g_carregando = std::move(janela);
}

void Carregando(TAcaoCarregando Acao)
{
    // The line and the open/close action are installed separately, and either may be missing.
    if (g_carregando.acao)
        g_carregando.acao(Acao);
}

void TextoCarregando(const QString &Texto)
{
    if (g_carregando.texto)
        g_carregando.texto(Texto);
}

void DefinirCapturaTela(std::function<bool(const QString &)> captura)
{
    g_captura = std::move(captura);
}

bool CapturarTela(const QString &FileName)
{
    return g_captura ? g_captura(FileName) : false;
}

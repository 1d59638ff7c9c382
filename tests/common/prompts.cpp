/*
 * Installs hooks for alerts and field prompts that answer from the recorder's public queues, and
 * clears them again on destruction, so the recorder's lifetime bounds its answers.
 */
#include "prompts.h"

PromptRecorder::PromptRecorder()
{
    DefinirRespondedorAlerta([this](const QString &texto, TTipoAlerta tipo, const QString &, const QString &) -> std::optional<bool> {
        alertas.append({texto, tipo});
        // Every alert is recorded first, whether the queue or padrao answers it.
        if (!respostas.isEmpty())
            return respostas.takeFirst();
        return padrao;
    });
    DefinirRespondedorValorCampo([this](const QString &, const QString &, TCOperacaoCampo) -> std::optional<QString> {
        if (valores.isEmpty())
            return std::nullopt;
        return valores.takeFirst();
    });
}

PromptRecorder::~PromptRecorder()
{
    DefinirRespondedorAlerta({});
    DefinirRespondedorValorCampo({});
}

QStringList PromptRecorder::textos() const
{
    QStringList l;
    for (const auto &a : alertas)
        l << a.texto;
    return l;
}

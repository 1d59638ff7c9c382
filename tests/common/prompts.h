#pragma once
#include "core/base/interacao.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers every prompt of the program during a test and records what was shown,
// so no test ever blocks on a modal window. Restores the real windows on destruction.
class PromptRecorder
{
public:
    PromptRecorder();
    ~PromptRecorder();

    struct Alerta {
        QString texto;
        TTipoAlerta tipo;
    };

    // Answers given in order to MostrarAlerta; when the queue is empty, padrao answers.
    QList<bool> respostas;
    bool padrao = false;
    // Answers to ObterValorCampo; an empty queue answers cancel.
    QList<std::optional<QString>> valores;

    QList<Alerta> alertas;
    QStringList textos() const;
    QString ultimo() const { return alertas.isEmpty() ? QString() : alertas.last().texto; }
    void limpar() { alertas.clear(); }
};

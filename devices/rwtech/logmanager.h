#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The packet and message log of the RWTech driver. Nothing is recorded unless a sink is
// attached. The driver hands it frame headers only: never keys, passwords or templates.
class TLogManager
{
public:
    std::function<void(const QString &linha)> MemoLog;

    // Descricao, ":", then for every byte a blank and two upper-case hexadecimal digits.
    void Adicionar(const QString &Descricao, const QByteArray &Informacao);
    void Adicionar(const QString &Descricao);
};

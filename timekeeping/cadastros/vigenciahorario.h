#pragma once
#include "core/dados/datasource.h"

#include <QObject>
#include <QSqlDatabase>

// The validity periods of schedule and parameter set of every employee, as the window
// "Vigências de Horário e Parâmetros" shows and corrects them: by employee name, latest
// start first. Each change is written at once.
class TVigenciaHorario : public QObject
{
    Q_OBJECT
public:
    explicit TVigenciaHorario(const QSqlDatabase &db = DefaultConnection(), QObject *parent = nullptr);

    DataSet *QVigencia = nullptr;
    DataSource *DSVigencia = nullptr;

    void Abrir();
    void Fechar();
    // Only the periods whose employee name contains the text, as typed (letter case kept;
    // "%" and "_" are plain characters). Blank shows every period.
    void Filtrar(const QString &Texto);
    // "Alterar": asks the new start and end of the current period (a date that is none asked
    // again), saves them and says so; false when nothing changed.
    bool Alterar();
    // "Excluir": asks, then deletes the current period; false when nothing changed.
    bool Excluir();

private:
    bool posicionado() const;
    QString m_filtro;
};

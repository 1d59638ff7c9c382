#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

class TModuloCadastro;

// "Rel. Departamento": the punches of the employees of the chosen departments, after their
// day records are brought up to date.
class TFRelDepartamento : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelDepartamento(QWidget *parent = nullptr);
    static inline QPointer<TFRelDepartamento> Instancia;
    QLabel *lblstatus = nullptr;

protected:
    void FormShow() override;
    void Confirmar() override;
    void Cancelar() override;
};

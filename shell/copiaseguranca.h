#pragma once
#include "core/ui/janelabase.h"

class QLabel;

// The window on screen while a backup runs: a picture and "Cópia de segurança em andamento".
// It has no button: the backup closes it.
class TFCopiaSeguranca : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFCopiaSeguranca(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
};

// The backup as the main window's "Cópia" button and its closing run it: with this window
// on screen while pg_dump works.
void ExecutarCopiaSeguranca(QWidget *dono);

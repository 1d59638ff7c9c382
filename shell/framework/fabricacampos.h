#pragma once
#include "shell/framework/controles.h"
#include "shell/framework/descricaocadastro.h"

#include <QHash>

class DataSource;
class QLabel;
class QToolButton;
class QWidget;

// A time "hh:mm" typed over the mask "__:__" (the design's "!99:99;1;_"): only digits, the
// colon kept. The field gets the five characters with a blank for every digit not typed,
// the blanks of an incomplete part in front (" 8:30"), so an emptied mask leaves "  :  ".
// What the factory made for one field.
struct TControleCampo
{
    QLabel *Titulo = nullptr;              // the caption (none for a check box)
    QWidget *Controle = nullptr;           // the data-aware control
    QWidget *Elemento = nullptr;           // what a layout places: the control, or it with its buttons
    QToolButton *BotaoPesquisa = nullptr;  // a lookup's "..."
};

// A table of fields under column headings (the days of a schedule, say): each line holds
// its fields in column order, a field without Coluna leaving its cell empty; Linhas, when
// given, are headings in front of the lines.
struct TGradeCampos
{
    QStringList Colunas;
    QStringList Linhas;
    QList<QList<TCampoCadastro>> Campos;
};

// Makes the controls of register fields, for the generated register windows and for windows
// laid out by hand alike.
class TFabricaCampos
{
public:
    // The control of one field on Pai, bound to Fonte's column Campo.Coluna, with its caption,
    // options and (lookup) search button. Object names: "edt", "chk" or "img" + column, the
    // search button "btnPesquisa" + column.
    static TControleCampo Criar(const TCampoCadastro &Campo, DataSource *Fonte, QWidget *Pai);

    // A lookup over a list in memory (the columns of a grid or of a report), not over a
    // register: bound to Fonte's column Campo.Coluna, its items are the rows of Lista, keyed
    // by Lista's column Chave and shown by its column Texto. The window may give the list
    // later (setListSource). No search button; object name "edt" + column.
    static TControleCampo CriarLista(const TCampoCadastro &Campo, DataSource *Fonte, QWidget *Pai,
                                     DataSource *Lista = nullptr, const QString &Chave = QStringLiteral("campo"),
                                     const QString &Texto = QStringLiteral("caption"));

    // Lays the fields out on Painel in their order: pages by Aba, group boxes by Grupo, each
    // caption left of its control, a field with MesmaLinha right of the one before (a group
    // whose first field has it, right of the group before).
    static QHash<QString, TControleCampo> Montar(const QList<TCampoCadastro> &Campos, DataSource *Fonte,
                                                 QWidget *Painel);

    // Lays a table of fields out on Painel, in a grid of its own. A cell's control takes its
    // column heading as title (highlighted while it has the focus, named in messages); a
    // check box keeps its own caption. Tab order runs line by line.
    static QHash<QString, TControleCampo> MontarGrade(const TGradeCampos &Grade, DataSource *Fonte, QWidget *Painel);

    // Fills every lookup of the form made here with its register's list ("<Fonte>.Lista" of
    // the action registry) and enables a search button only while "<Fonte>.Pesquisa" is
    // registered.
    static void CarregarListas(QWidget *Form);
};

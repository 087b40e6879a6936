#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTimer>

// Answers the modal message and input boxes the program opens, as a player
// would: it watches for the active modal window, notes what it shows, and
// presses the scripted answer (OK, No, or Cancel when the script runs dry).
class BoxDriver : public QObject
{
public:
    // Button: the message box's button whose caption is the answer's text.
    enum class Answer { Ok, Yes, No, Cancel, Text, Button };

    struct Seen {
        QString kind; // "message" or "input"
        QString title;
        QString text;
        QStringList buttons; // the captions of a message box's buttons
        QPointer<QWidget> parent;
        // A message box's default button, NoButton where it has none.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    BoxDriver()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &BoxDriver::poll);
        m_timer.start();
    }

    void answer(Answer a, const QString &text = QString()) { m_script.enqueue({a, text}); }

    QList<Seen> seen;

private:
    struct Step {
        Answer answer;
        QString text;
    };

    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_handled.contains(w))
            return;
        m_handled << w;
        const Step step = m_script.isEmpty() ? Step{Answer::Cancel, {}} : m_script.dequeue();

        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            Seen s{QStringLiteral("message"),
                   box->windowTitle(),
                   box->text(),
                   {},
                   box->parentWidget()};
            for (QAbstractButton *b : box->buttons())
                s.buttons << b->text();
            if (box->defaultButton())
                s.defaultButton = box->standardButton(box->defaultButton());
            seen << s;
            QAbstractButton *press = nullptr;
            if (step.answer == Answer::Button)
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == step.text)
                        press = b;
            if (step.answer == Answer::Yes)
                press = box->button(QMessageBox::Yes);
            else if (step.answer == Answer::No)
                press = box->button(QMessageBox::No);
            else if (step.answer == Answer::Ok)
                press = box->button(QMessageBox::Ok);
            if (!press)
                press = box->button(QMessageBox::No) ? box->button(QMessageBox::No)
                                                     : box->button(QMessageBox::Ok);
            if (press)
                press->click();
            else
                box->reject();
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            seen << Seen{QStringLiteral("input"),
                         input->windowTitle(),
                         input->labelText(),
                         {},
                         input->parentWidget()};
            if (step.answer == Answer::Text) {
                input->setTextValue(step.text);
                input->accept();
            } else {
                input->reject();
            }
        } else {
            w->close();
        }
    }

    QTimer m_timer;
    QQueue<Step> m_script;
    QList<QPointer<QWidget>> m_handled;
};

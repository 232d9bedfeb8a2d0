// quelvar-aviso: a janela que conta a quem está diante da tela que o jogo não
// pôde continuar. O jogo a abre (MostraFalha) e espera que seja fechada.
//
// Uso: quelvar-aviso TÍTULO CABEÇALHO DETALHE BOTÃO   (em UTF-8)
// Os textos vêm do jogo, onde moram as mensagens: este programa não traduz
// nada, e o botão não depende das traduções da GTK instaladas.
// Saída 0 quando a janela foi mostrada e fechada; 1 quando não há tela onde
// mostrá-la (sem servidor gráfico, a GTK desiste na hora); 2 com argumentos
// errados.
#include <gtk/gtk.h>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    // A mesma classe da janela do jogo: o painel mostra o ícone do Quelvar.
    g_set_prgname("io.github.quelvar.quelvar");
    if (!gtk_init_check(nullptr, nullptr))
        return 1;
    // Depois do gtk_init, que senão a troca por "Io.github...".
    gdk_set_program_class("io.github.quelvar.quelvar");

    GtkWidget* janela = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE,
                                               "%s", argv[2]);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(janela), "%s", argv[3]);
    gtk_dialog_add_button(GTK_DIALOG(janela), argv[4], GTK_RESPONSE_CLOSE);
    gtk_dialog_set_default_response(GTK_DIALOG(janela), GTK_RESPONSE_CLOSE);
    gtk_window_set_title(GTK_WINDOW(janela), argv[1]);
    gtk_window_set_icon_name(GTK_WINDOW(janela), "quelvar");
    gtk_window_set_position(GTK_WINDOW(janela), GTK_WIN_POS_CENTER);
    // Aberto do menu, sem terminal, ele é o único sinal da falha: fica à
    // frente das outras janelas.
    gtk_window_set_keep_above(GTK_WINDOW(janela), TRUE);
    gtk_dialog_run(GTK_DIALOG(janela));
    gtk_widget_destroy(janela);
    return 0;
}

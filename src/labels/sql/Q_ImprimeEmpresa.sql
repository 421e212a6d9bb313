select /*PRG# 6626*/ imprime_empresa from quila_pcp.parametro_numero_etiqueta
 where codigo_empresa = quila.pkg_quila_get_empresa()

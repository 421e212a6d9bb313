SELECT /*PRG# 6312*/ i.*
  FROM quila_pcp.item_parametro_codigo_barras i
  JOIN quila_pcp.parametro_codigo_barras p ON p.id_parametro_codigo_barras = i.id_parametro_codigo_barras
 WHERE 1 = 1
   AND p.campo_chave = :campo_chave
   AND i.coluna_relacionada = CASE WHEN NULLIF(:coluna_relacionada, '') IS NULL THEN i.coluna_relacionada
                                   ELSE :coluna_relacionada END

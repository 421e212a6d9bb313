-- Mass balance per origin of the boxes of the pack.
SELECT b.origem, b.procedencia, b.peso_entrada, b.caixas, b.peso_caixas, b.peso_estoque, b.peso_bloqueado,
       b.peso_expedido, b.peso_consumido, b.peso_outros, b.diferenca
  FROM pg_temp.recall_balanco b
 ORDER BY b.data_origem, b.origem

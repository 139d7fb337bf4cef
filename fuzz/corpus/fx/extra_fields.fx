1,0,16,0,0

4,+100,12,5,8,note,more,fields
